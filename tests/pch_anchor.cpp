// Gives the tests' shared precompiled header a program to be built with.
int main() { return 0; }

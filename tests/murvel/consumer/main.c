/* A C program built against the installed Murvel: a call into each family. Takes the path
 * of the installed libmurvel.so (for its version text). */
#include <math.h>
#include <murvel.h>
#include <stdio.h>
#include <string.h>

static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

int main(int argc, char** argv) {
    double minx, miny, minz, maxx, maxy, maxz, x, y, z, v;
    double ax, ay, bx, by;
    char text[260];
    unsigned char mbf[4] = {0, 0, 0, 0x81}, ieee[4];
    MURVEL_HKEY key = MURVEL_HKEY_CURRENT_USER;

    GetMinmaxArc(0, 0, 1, 0, 90, 0, 0, &minx, &miny, &minz, &maxx, &maxy, &maxz);
    check(fabs(maxx - 1) < 1e-12 && fabs(maxy - 1) < 1e-12, "GetMinmaxArc");
    check(GetIntersection(0, 0, 2, 0, 1, -1, 1, 1, &x, &y) == 1 && x == 1, "GetIntersection");
    check(GetInterCircleCircle(0, 0, 1, 1, 0, 1, &ax, &ay, &bx, &by) == 2, "GetInterCircleCircle");
    x = 1, y = 0, z = 0;
    RotateXYZ(&x, &y, &z, 0, 0, 0, 0, 0, 1, 90);
    check(fabs(y - 1) < 1e-12, "RotateXYZ");
    check(fabs(GetAngle2Vectors(1, 0, 0, -1, 0, 0) - 3.141592653589793) < 1e-12,
          "GetAngle2Vectors");
    GetArcPoint(0, 0, 2, 90, &x, &y);
    check(fabs(y - 2) < 1e-12, "GetArcPoint");
    GetBezierPoint(0, 0, 1, 1, 2, 1, 3, 0, 1, &x, &y);
    check(x == 3, "GetBezierPoint");
    check(ParseString("(1+2)*3", &v) == 0 && v == 9, "ParseString");
    DoubleToString(123.456, text, 2);
    check(strcmp(text, "123.45") == 0, "DoubleToString");
    MSBinToIEEE(mbf, ieee);
    check(ieee[3] == 0x3F && ieee[2] == 0x80, "MSBinToIEEE");
    check(HanToZen("A", text) == 2, "HanToZen");
    check(MakePALETTERGB(0xFF123456u) == 0x02123456u, "MakePALETTERGB");
    check(ZolBeep(0) == 1, "ZolBeep");
    check(DeleteRegistry(key, "") == 0, "DeleteRegistry");
    check(argc > 1 && GetProductVersion(argv[1], text) == 1 && strcmp(text, "3, 1, 0, 3") == 0,
          "GetProductVersion");
    printf("%d passed, %d failed\n", 15 - failures, failures);
    return failures == 0 ? 0 : 1;
}

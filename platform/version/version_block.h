#pragma once
// Declares the version block of a shared library: its version record (file version,
// product version, description) in the ELF section ".tessark_version", where the version
// reader (platform/version/version.h) finds it by file name. Use the macro once, in one
// source file of the library, at namespace scope:
//
//   TESSARK_VERSION_BLOCK("3, 1, 0, 3", "3, 1, 0, 3", "What the library is for");
//
// The arguments are string literals (UTF-8). The block is the string table "041104b0"
// with the values "FileVersion", "ProductVersion" and "FileDescription".
//
// Layout of the section: the magic "TSKVER1" and a NUL, then for each string table its
// name and its name/value pairs, every text NUL-terminated; an empty name ends a table's
// pairs, and an empty table name ends the block.

#define TESSARK_VERSION_SECTION ".tessark_version"
#define TESSARK_VERSION_MAGIC "TSKVER1"

#define TESSARK_VERSION_BLOCK(file_version, product_version, description) \
    TESSARK_VERSION_BLOCK_WITH(file_version, product_version, description, "")

// The same, with further name/value pairs written as "Name\0Value\0" ... (an in-process
// server adds "OLESelfRegister\0\0" to say that it registers itself).
#define TESSARK_VERSION_BLOCK_WITH(file_version, product_version, description, extra)             \
    __attribute__((used,                                                                          \
                   section(TESSARK_VERSION_SECTION))) static const char tessark_version_block[] = \
        TESSARK_VERSION_MAGIC                                                                     \
        "\0"                                                                                      \
        "041104b0\0"                                                                              \
        "FileVersion\0" file_version                                                              \
        "\0"                                                                                      \
        "ProductVersion\0" product_version                                                        \
        "\0"                                                                                      \
        "FileDescription\0" description "\0" extra "\0"

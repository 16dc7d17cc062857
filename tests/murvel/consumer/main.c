/* A C program built against the installed Murvel: a call into each family, and the version
 * of the libmurvel.so it runs with. GetProductVersion reads the version of a file, so the
 * program looks up where the library it was loaded with lies (or takes that path as its
 * argument). */
#define _GNU_SOURCE
#include <limits.h>
#include <link.h>
#include <math.h>
#include <murvel.h>
#include <stdio.h>
#include <string.h>

/* Totals for the final report; the exit status depends only on failures. */
static int checks = 0, failures = 0;

/* Prints only failures and carries on, so one run reports every failing call. */
static void check(int ok, const char* what) {
    ++checks;
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

/* Every function of the header, taken by address: each name links from C. */
typedef void (*AnyFunction)(void);
/* Cast to one pointer type so a single array can hold functions of any signature; its size and
   non-null entries are checked at the end. */
static const AnyFunction kAll[] = {
    (AnyFunction)ParseString,
    (AnyFunction)CalcCenterArc,
    (AnyFunction)CalcSpline3Frame,
    (AnyFunction)ClearMinmax,
    (AnyFunction)ClipCode,
    (AnyFunction)DeleteRegistry,
    (AnyFunction)DeleteRegistrySub,
    (AnyFunction)DoubleToString,
    (AnyFunction)ZolBeep,
    (AnyFunction)GetAngle2Planes,
    (AnyFunction)GetAngle2Vectors,
    (AnyFunction)GetAngleLineToPlane,
    (AnyFunction)GetAnglePosition,
    (AnyFunction)GetArcPoint,
    (AnyFunction)GetArcVal2,
    (AnyFunction)GetArcVal,
    (AnyFunction)GetBezierPoint,
    (AnyFunction)GetDistance2Lines,
    (AnyFunction)GetDistancePointToLine,
    (AnyFunction)GetDistancePointToPlane,
    (AnyFunction)GetInterArcArc,
    (AnyFunction)GetInterArcLine,
    (AnyFunction)GetInterArcSegment,
    (AnyFunction)GetInterCircleArc,
    (AnyFunction)GetInterCircleCircle,
    (AnyFunction)GetInterCircleLine,
    (AnyFunction)GetInterCircleSegment,
    (AnyFunction)GetIntersection3,
    (AnyFunction)GetIntersection,
    (AnyFunction)GetIntersectionLine2Planes,
    (AnyFunction)GetIntersectionPoint3Planes,
    (AnyFunction)GetIntersectionPointLineToPlane,
    (AnyFunction)GetLTypeDefLength,
    (AnyFunction)GetMinmax3DLine,
    (AnyFunction)GetMinmaxArc,
    (AnyFunction)GetMinmaxCircle,
    (AnyFunction)GetMinmaxLine,
    (AnyFunction)GetMinmaxPoint,
    (AnyFunction)GetMinmaxRectItem,
    (AnyFunction)GetMinmaxText,
    (AnyFunction)GetNormalVector3,
    (AnyFunction)GetNormalVector,
    (AnyFunction)GetPerpend3,
    (AnyFunction)GetPerpend,
    (AnyFunction)GetProductVersion,
    (AnyFunction)GetSpline2Point,
    (AnyFunction)GetSpline3Point,
    (AnyFunction)GetTextCorner,
    (AnyFunction)GetVal,
    (AnyFunction)GetVectorLength2,
    (AnyFunction)GetVectorLength3,
    (AnyFunction)GrayScaleRGB,
    (AnyFunction)HanToZen,
    (AnyFunction)IEEEToMSBin,
    (AnyFunction)InnerProduct2,
    (AnyFunction)InnerProduct3,
    (AnyFunction)Inside,
    (AnyFunction)MSBinToIEEE,
    (AnyFunction)MakePALETTERGB,
    (AnyFunction)NormalizeDegree,
    (AnyFunction)NormalizeVector,
    (AnyFunction)OnArcCheck,
    (AnyFunction)OuterProduct2,
    (AnyFunction)OuterProduct3,
    (AnyFunction)Parallel3,
    (AnyFunction)Parallel,
    (AnyFunction)ProjectXYZtoPlane,
    (AnyFunction)RevRotateXYZtoPlane,
    (AnyFunction)ReversePolyline,
    (AnyFunction)RotateXYZ,
    (AnyFunction)RotateXYZtoPlane,
    (AnyFunction)SetMinmaxXYZ,
    (AnyFunction)SubKakudo,
    (AnyFunction)SubKakudoD,
    (AnyFunction)XorPALETTERGB,
};

/* dl_iterate_phdr callback: copies the path of the loaded libmurvel.so into `found`. */
static int find_murvel(struct dl_phdr_info* info, size_t size, void* found) {
    /* Compares only the base name after the last '/', or the whole name when it has none. */
    const char* name = strrchr(info->dlpi_name, '/');
    (void)size;
    name = name ? name + 1 : info->dlpi_name;
    /* A prefix match, so a versioned name such as libmurvel.so.N is found too. */
    if (strncmp(name, "libmurvel.so", strlen("libmurvel.so")) != 0) return 0;
    /* found must hold PATH_MAX bytes, as main's buffer does; returning 1 stops the walk at the
       first match. */
    snprintf((char*)found, PATH_MAX, "%s", info->dlpi_name);
    return 1;
}

int main(int argc, char** argv) {
    char library[PATH_MAX] = "";
    int version_found;
    double minx, miny, minz, maxx, maxy, maxz, x, y, z, v;
    double ax, ay, bx, by;
    char text[260];
    unsigned char mbf[4] = {0, 0, 0, 0x81}, ieee[4];
    MURVEL_HKEY key = MURVEL_HKEY_CURRENT_USER;

    /* A quarter arc of radius 1 about the origin from 0 to 90 degrees reaches 1 in both x and y. */
    GetMinmaxArc(0, 0, 1, 0, 90, 0, 0, &minx, &miny, &minz, &maxx, &maxy, &maxz);
    check(fabs(maxx - 1) < 1e-12 && fabs(maxy - 1) < 1e-12, "GetMinmaxArc");
    /* In line where the program is optimized, through the library where it is not. */
    SetMinmaxXYZ(-2, 0.5, 3, &minx, &miny, &minz, &maxx, &maxy, &maxz);
    /* The point widens the extents GetMinmaxArc left: minx becomes -2 and maxz 3, while maxx stays
       1 and miny 0. */
    check(minx == -2 && fabs(maxx - 1) < 1e-12 && miny == 0 && maxz == 3, "SetMinmaxXYZ");
    /* Lines from (0, 0) to (2, 0) and from (1, -1) to (1, 1) cross once, at x = 1. */
    check(GetIntersection(0, 0, 2, 0, 1, -1, 1, 1, &x, &y) == 1 && x == 1, "GetIntersection");
    check(GetInterCircleCircle(0, 0, 1, 1, 0, 1, &ax, &ay, &bx, &by) == 2, "GetInterCircleCircle");
    x = 1, y = 0, z = 0;
    /* A quarter turn about the z direction through the origin takes (1, 0, 0) to (0, 1, 0); angles
       are in degrees here. */
    RotateXYZ(&x, &y, &z, 0, 0, 0, 0, 0, 1, 90);
    check(fabs(y - 1) < 1e-12, "RotateXYZ");
    /* Opposite vectors give pi, so this angle comes back in radians. */
    check(fabs(GetAngle2Vectors(1, 0, 0, -1, 0, 0) - 3.141592653589793) < 1e-12,
          "GetAngle2Vectors");
    GetArcPoint(0, 0, 2, 90, &x, &y);
    check(fabs(y - 2) < 1e-12, "GetArcPoint");
    /* At parameter 1 a Bezier curve ends at its last control point, (3, 0). */
    GetBezierPoint(0, 0, 1, 1, 2, 1, 3, 0, 1, &x, &y);
    check(x == 3, "GetBezierPoint");
    check(ParseString("(1+2)*3", &v) == 0 && v == 9, "ParseString");
    /* Two digits kept by cutting, not rounding: 123.456 gives 123.45, where rounding would give
       123.46. */
    DoubleToString(123.456, text, 2);
    check(strcmp(text, "123.45") == 0, "DoubleToString");
    /* Only the two highest bytes of the result are compared. */
    MSBinToIEEE(mbf, ieee);
    check(ieee[3] == 0x3F && ieee[2] == 0x80, "MSBinToIEEE");
    check(HanToZen("A", text) == 2, "HanToZen");
    /* The high byte 0xFF becomes 0x02 and the low three bytes stay. */
    check(MakePALETTERGB(0xFF123456u) == 0x02123456u, "MakePALETTERGB");
    check(ZolBeep(0) == 1, "ZolBeep");
    check(DeleteRegistry(key, "") == 0, "DeleteRegistry");
    /* A path given on the command line wins; otherwise the loaded library is looked up, and
       library stays empty when none is found. */
    if (argc > 1)
        snprintf(library, sizeof library, "%s", argv[1]);
    else
        dl_iterate_phdr(find_murvel, library);
    /* The && skips GetProductVersion when no path was found. */
    version_found = library[0] != '\0' && GetProductVersion(library, text) == 1;
    check(version_found && strcmp(text, "3, 1, 0, 3") == 0, "GetProductVersion");
    if (version_found) printf("%s: version %s\n", library, text);
    /* Guards the table's size, so an entry dropped or added shows as a failure. */
    check(sizeof kAll / sizeof kAll[0] == 75, "all 75 functions");
    for (size_t i = 0; i < sizeof kAll / sizeof kAll[0]; ++i)
        check(kAll[i] != NULL, "address");
    printf("%d passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}

#pragma once
// A real DXF reader's view of a file: tests/data/host/dxf_summary.py, run by the system's
// Python with its ezdxf package, loads the file, audits it and prints what it holds; the
// tests compare that with the host's drawing.
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_dxf {

// What the real reader printed (tests/data/host/dxf_summary.py), item by item.
struct Summary {
    int audit_errors = -1;
    std::map<std::string, std::string> header;
    std::map<std::string, std::vector<std::string>> layers;  // name -> rgb, shown, line type
    std::vector<std::vector<std::string>> entities;  // type, layer, rgb, line type, numbers ...
};

inline std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string f;
    while (std::getline(in, f, '\t'))
        out.push_back(f);
    return out;
}

inline Summary read_with_ezdxf(const std::filesystem::path& file) {
    const std::string command =
        "/usr/bin/python3 " TESSARK_TEST_DATA "/host/dxf_summary.py '" + file.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string text;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
        text.append(buf, n);
    const int status = ::pclose(pipe);
    if (status != 0)
        throw std::runtime_error("the DXF reader failed (is python3-ezdxf there?):\n" + text);
    Summary s;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        auto f = fields(line);
        if (f.empty()) continue;
        const std::string what = f[0];
        f.erase(f.begin());
        if (what == "audit") s.audit_errors = std::stoi(f.at(0));
        if (what == "header") s.header[f.at(0)] = f.at(1);
        if (what == "layer") s.layers[f.at(0)] = {f.begin() + 1, f.end()};
        if (what == "entity") s.entities.push_back(f);
    }
    return s;
}

}  // namespace test_dxf

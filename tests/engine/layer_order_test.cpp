// The folders form layers and every include points down: a source file may include headers of
// its own folder and of the folders below it, never above. The order is the one in
// docs/architecture.md; a new folder gets a row here before anything may include it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// ORDER LAYERS: bottom first. A folder may include any folder at its own rank or lower
// (win/qt/ counts as win/).
struct Layer {
    const char* folder;
    int rank;
};
constexpr Layer layers[] = {
    {"engine", 0},    // state, image, palette, geometry, drawing modes, services, front-end interface
    {"threed", 1},    // the 3D options and the 3D work
    {"fractals", 2},  // the type routines and the function table
    {"formula", 3},   // the formula language, the formula types and the type table
    {"files", 4},     // option language, image files, palettes, parameter sets
    {"control", 5},   // the main loop, the calculation driver, applying new parameters
    {"win", 6},       // the desktop program's logic and its Qt binding
    {"app", 7},       // the programs
};

int rank_of(const std::string& folder) {
    for (const Layer& l : layers)
        if (folder == l.folder) return l.rank;
    return -1;
}

// The first path component of a quoted include, or "" for an include without a folder.
std::string included_folder(const std::string& line) {
    const size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) return "";
    const size_t open = line.find('"', hash + 8);
    if (open == std::string::npos) return "";
    const size_t slash = line.find('/', open + 1);
    const size_t close = line.find('"', open + 1);
    if (slash == std::string::npos || close == std::string::npos || slash > close) return "";
    return line.substr(open + 1, slash - open - 1);
}

// Every include against the order in one source tree; returns "file:line: include" lines.
std::vector<std::string> violations(const std::filesystem::path& root) {
    std::vector<std::string> found;
    for (const Layer& layer : layers) {
        const std::filesystem::path dir = root / layer.folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::string folder = included_folder(line);
                if (folder.empty()) continue;
                const int rank = rank_of(folder);
                if (rank < 0 || rank > layer.rank)
                    found.push_back(std::filesystem::relative(entry.path(), root).string() + ":" +
                                    std::to_string(n) + ": " + line);
            }
        }
    }
    return found;
}

TEST(LayerOrder, EveryIncludePointsDown) {
    const std::vector<std::string> found = violations(TELLORIN_SOURCE_DIR);
    std::string listing;
    for (const std::string& v : found) listing += v + "\n";
    EXPECT_TRUE(found.empty()) << "includes against the layer order:\n" << listing;
}

// The check itself: an upward include, an unknown folder and a same-folder include in a small
// tree of its own.
TEST(LayerOrder, FindsUpwardAndUnknownIncludes) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("layer_order_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "engine");
    std::filesystem::create_directories(root / "win" / "qt");
    {
        std::ofstream(root / "engine" / "a.cpp") << "#include \"engine/a.h\"\n"
                                                    "#include <string>\n"
                                                    "  #include \"files/options.h\"\n"
                                                    "#include \"tools/x.h\"\n";
        std::ofstream(root / "win" / "qt" / "b.cpp") << "#include \"win/main_view.h\"\n"
                                                        "#include \"engine/image.h\"\n"
                                                        "#include \"app/null_window.h\"\n";
    }
    std::vector<std::string> found = violations(root);
    std::filesystem::remove_all(root);
    ASSERT_EQ(found.size(), 3u);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found[0], "engine/a.cpp:3:   #include \"files/options.h\"");
    EXPECT_EQ(found[1], "engine/a.cpp:4: #include \"tools/x.h\"");
    EXPECT_EQ(found[2], "win/qt/b.cpp:3: #include \"app/null_window.h\"");
}

}  // namespace

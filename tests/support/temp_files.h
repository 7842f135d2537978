// Temporary folders and small file helpers, for the tests and the
// benchmarks. A folder is made under LARKSPUR_TEST_TMP, which the build
// defines for each program.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the build's test-tmp folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);
bool Exists(const std::string& path);
void MakeDirs(const std::string& path);
std::vector<std::string> ListFolder(const std::string& path);

}  // namespace testing_support

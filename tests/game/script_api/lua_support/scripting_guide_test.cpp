// docs/scripting.md lists every function of the table "hge", in the table's
// order, with what docs/hge_functions.txt says of each. The list is made
// from the table itself: this test fails while the guide is out of date,
// and with LARKSPUR_UPDATE_DOCS=1 (tools/dev/update_docs.sh) it writes the
// list into the guide instead.
#include "script_api/lua_support/hge_table.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

const std::string kGuide = std::string(LARKSPUR_SOURCE_DIR) + "/docs/scripting.md";
const std::string kDescriptions = std::string(LARKSPUR_SOURCE_DIR) + "/docs/hge_functions.txt";
const std::string kBegin = "<!-- hge functions: generated, do not edit by hand -->\n";
const std::string kEnd = "<!-- end of hge functions -->\n";

struct Description {
    std::string arguments, results, what;
};

// The lines "name | arguments | results | what", "#" comments and blank lines aside.
std::map<std::string, Description> ReadDescriptions(const std::string& text, std::vector<std::string>* errors) {
    std::map<std::string, Description> descriptions;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        for (std::size_t from = 0;;) {
            const std::size_t bar = line.find(" | ", from);
            fields.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos) break;
            from = bar + 3;
        }
        if (fields.size() != 4) {
            errors->push_back("line " + std::to_string(number) + " has not four fields: " + line);
            continue;
        }
        if (!descriptions.emplace(fields[0], Description{fields[1], fields[2], fields[3]}).second) {
            errors->push_back("line " + std::to_string(number) + " describes " + fields[0] + " again");
        }
    }
    return descriptions;
}

std::string Cell(const std::string& text) {
    std::string cell;
    for (char c : text) cell += c == '|' ? std::string("\\|") : std::string(1, c);
    return cell;
}

// The list as the guide should hold it, for the table's entries (index and
// name, in table order).
std::string FunctionList(const std::vector<std::pair<int, std::string>>& entries,
                         const std::map<std::string, Description>& descriptions, std::vector<std::string>* missing) {
    std::string list = "| # | function | arguments | results | what it does |\n|---|---|---|---|---|\n";
    for (const auto& [index, name] : entries) {
        const auto found = descriptions.find(name);
        if (found == descriptions.end()) {
            missing->push_back(name);
            continue;
        }
        const Description& d = found->second;
        list += "| " + std::to_string(index) + " | `" + name + "` | " + Cell(d.arguments) + " | " + Cell(d.results) +
                " | " + Cell(d.what) + " |\n";
    }
    return list;
}

TEST(ScriptingGuide, ListsEveryHgeFunctionOfTheTableAsDescribed) {
    std::vector<std::string> errors;
    const auto descriptions = ReadDescriptions(ReadFile(kDescriptions), &errors);
    EXPECT_TRUE(errors.empty()) << kDescriptions << ":\n" << ::testing::PrintToString(errors);

    // Every function of the table is described, and nothing else is.
    std::map<std::string, int> index;
    for (const auto& [n, name] : hge_table_entries()) index[name] = n;
    for (const auto& [name, description] : descriptions) {
        EXPECT_EQ(index.count(name), 1u) << kDescriptions << " describes " << name << ", which the table does not know";
    }
    for (const auto& [name, n] : index) {
        EXPECT_EQ(descriptions.count(name), 1u) << kDescriptions << " does not describe " << name << " (" << n << ")";
    }

    std::vector<std::string> missing;
    const std::string list = FunctionList(hge_table_entries(), descriptions, &missing);
    EXPECT_TRUE(missing.empty()) << "describe these functions of the table in " << kDescriptions << ": "
                                 << ::testing::PrintToString(missing);

    const std::string guide = ReadFile(kGuide);
    const std::size_t begin = guide.find(kBegin);
    const std::size_t end = guide.find(kEnd);
    ASSERT_NE(begin, std::string::npos) << kGuide;
    ASSERT_NE(end, std::string::npos) << kGuide;
    ASSERT_LT(begin, end);
    const std::size_t from = begin + kBegin.size();
    const std::string current = guide.substr(from, end - from);
    if (current == list) return;
    const char* update = std::getenv("LARKSPUR_UPDATE_DOCS");
    if (update != nullptr && std::string(update) == "1") {
        WriteFile(kGuide, guide.substr(0, from) + list + guide.substr(end));
        return;
    }
    ADD_FAILURE() << kGuide << " does not list the hge functions as the table holds them; "
                  << "bash tools/dev/update_docs.sh writes the list again.";
}

TEST(ScriptingGuide, DescriptionsNeedFourFieldsAndOneLineAFunction) {
    std::vector<std::string> errors;
    const auto descriptions = ReadDescriptions("# a comment\n\n"
                                               "a | x | none | Does a\n"
                                               "b | x\n"
                                               "a | y | none | Again\n"
                                               "c | none | text | Joins with \"|\"\n",
                                               &errors);
    EXPECT_EQ(descriptions.size(), 2u);
    EXPECT_EQ(descriptions.at("c").what, "Joins with \"|\"");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "line 4 has not four fields: b | x");
    EXPECT_EQ(errors[1], "line 5 describes a again");
    std::vector<std::string> missing;
    EXPECT_EQ(FunctionList({{3, "c"}, {9, "d"}}, descriptions, &missing),
              "| # | function | arguments | results | what it does |\n|---|---|---|---|---|\n"
              "| 3 | `c` | none | text | Joins with \"\\|\" |\n");
    EXPECT_EQ(missing, std::vector<std::string>{"d"});
}

}  // namespace

#pragma once

// Turns the game's content sources (content/: plain JSON per design datum, the asset-policy tables,
// translation and table-text files, stage-event scripts with their texts, the picture list) into the asset directory the game loads, after checking all of it.
// Every problem names its file and, inside JSON, the path of the value, so an author can fix the lot in
// one go; nothing is written while any problem remains. content/README.md describes the sources.
//
//   ContentPacker packer({contentDir, assetDir, tablePhrase});
//   std::vector<ContentProblem> problems = packer.Pack();
//   for (const auto& problem : problems) std::cerr << problem.ToString() << "\n";
//
// Checks come in two rounds. First every file on its own: JSON syntax, members no record declares,
// values that do not read as their member's type (goods texts, weighted entries, enumerations), rows
// without an Id or with a repeated one. Only when that round is clean does the game's own blocking load
// run over the sources (it would stop at the first of those errors anyway), followed by what needs the
// loaded tables: aliases and goods that name no row, the post-load check, translations and table-text
// overlays, and the stage-event scripts (one per event, read as the game reads them, every alias resolved,
// every text in every offered language, conditions valid for their subject, pictures that exist). So the process-wide design tables hold the content afterwards.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/json/json.h"

namespace qel {

class GameDataLoader;

struct ContentProblem {
    std::string File;  // relative to the content directory; empty for the directory itself
    std::string Path;  // the JSON path ("[3].Effects[0].Type") or "line 12"; may be empty
    std::string Message;

    // "tables/SkillTable.json: [3].Effects[0]: unknown member 'Typ'"
    std::string ToString() const;
    friend bool operator==(const ContentProblem&, const ContentProblem&) = default;
};

class ContentPacker {
  public:
    struct Options {
        std::filesystem::path ContentDir;
        std::filesystem::path AssetDir;
        // The table pass phrase; tables and policy tables are encrypted with it.
        std::string TablePhrase;
    };

    // Marks a directory this packer wrote, so a later pack may replace it as a whole.
    static constexpr const char* MarkerFile = ".qel-assets";
    // Fixed keys of the two policy tables.
    static constexpr const char* NormalPolicyKey = "Assets/AssetDatabase/Tables/AssetPolicyTable.json.txt";
    static constexpr const char* ElementaryPolicyKey = "Assets/AssetDatabase/App/Tables/AssetPolicyTable.json.txt";

    explicit ContentPacker(Options options);
    ~ContentPacker();
    ContentPacker(const ContentPacker&) = delete;
    ContentPacker& operator=(const ContentPacker&) = delete;

    // Reads and checks every source; empty when all is well.
    std::vector<ContentProblem> Check();
    // Check, then (only without problems) write the asset directory. Problems of writing are reported too.
    std::vector<ContentProblem> Pack();

    // After a successful Check: every file to write, by asset key, with its bytes.
    const std::map<std::string, std::string>& Outputs() const { return _outputs; }

  private:
    struct Source;

    void ReadSources();
    void CheckTables();
    void LoadTables();
    void CheckReferences();
    void CheckPolicies();
    void CheckLocalization();
    void CheckOverlay(const std::string& file, const std::string& dataName, const std::string& keyCode);
    void CheckMonsters();
    void CheckEventConditions();
    void CheckPictures();
    void CheckBones();
    void CheckScripts();
    void BuildOutputs();
    void WriteOutputs();

    Source* FindSource(const std::string& file) const;
    void Report(std::string file, std::string path, std::string message);

    Options _options;
    std::vector<std::unique_ptr<Source>> _sources;
    std::unique_ptr<GameDataLoader> _loader;
    std::vector<ContentProblem> _problems;
    // Overlay lines (data name -> row id -> field -> texts) for every language but the source one.
    std::map<std::string, std::map<int32_t, std::map<std::string, size_t>>> _overlaidFields;
    std::map<std::string, std::string> _outputs;
    // The picture list: container -> sprite names.
    std::map<std::string, std::set<std::string>> _pictures;
    bool _tablesLoaded = false;
};

}  // namespace qel

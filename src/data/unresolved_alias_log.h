#pragma once

// Alias texts that named no row while some code was listening: the data loader listens during each
// table load so its post-load check can warn about them, and the content packer does so to name the
// file and JSON path of a broken alias. Reading itself never fails on a wrong alias.
//
//   UnresolvedAliasLog::Scope scope;
//   table->Load(loader);
//   for (const auto& entry : scope.Entries()) warn(entry.Path, entry.Text);

#include <string>
#include <string_view>
#include <vector>

namespace qel {

class UnresolvedAliasLog {
  public:
    struct Entry {
        std::string TypeName;  // the aliased record type ("Reward")
        std::string Text;      // the alias text as read
        std::string Path;      // the JSON path of the value ("[3].Reward")
    };

    // Collects every report made on this thread while it is open; scopes nest, the innermost collects.
    class Scope {
      public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        const std::vector<Entry>& Entries() const { return _entries; }

      private:
        friend class UnresolvedAliasLog;
        std::vector<Entry> _entries;
        Scope* _outer;
    };

    // Nothing happens when no scope is open.
    static void Report(std::string_view typeName, std::string_view text, std::string path);
};

}  // namespace qel

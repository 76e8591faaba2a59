/*
 * Keeps the open scopes of each thread as a chain linked through _outer: the constructor puts
 * itself at the head, the destructor restores the one before, so scopes must close in reverse
 * order of opening.
 */
#include "data/unresolved_alias_log.h"

namespace qel {

namespace {
thread_local UnresolvedAliasLog::Scope* currentScope = nullptr;
}

UnresolvedAliasLog::Scope::Scope() : _outer(currentScope) {
    currentScope = this;
}

UnresolvedAliasLog::Scope::~Scope() {
    currentScope = _outer;
}

void UnresolvedAliasLog::Report(std::string_view typeName, std::string_view text, std::string path) {
    if (currentScope == nullptr) return;
    currentScope->_entries.push_back(Entry{std::string(typeName), std::string(text), std::move(path)});
}

}  // namespace qel

#pragma once

// A design record type as code that holds rows without knowing their C++ type sees it: its names and
// its text fields (the members the localisation overlay may overwrite), all taken from the record's
// one declaration (core/record_declaration.h). Rows are passed as the void pointers of
// ITemplateTable::TryGetValue; they must be rows of this type.
//
//   const RecordType& type = RecordType::Of<Monster>();   // type.Name() == "Monster"
//   if (const TextField* field = type.FindTextField("Name")) field->SetText(row, "Blade");

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/detail/type_name.h"
#include "core/record_declaration.h"

namespace qel {

// A declared member that holds a text (std::string, std::optional<std::string>) or a text array
// (std::vector<std::string>).
struct TextField {
    enum class Kind { Text, TextArray };

    std::string_view Name;
    Kind FieldKind = Kind::Text;
    // Kind::Text only.
    std::function<void(void* row, std::string text)> SetText;
    std::function<std::optional<std::string>(const void* row)> GetText;
    // Kind::TextArray only.
    std::function<void(void* row, std::vector<std::string> texts)> SetTexts;
    std::function<std::vector<std::string>(const void* row)> GetTexts;
};

class RecordType {
  public:
    // The type's descriptor, made once. A type without a declaration has its C++ name and no fields.
    template <class T>
    static const RecordType& Of();

    RecordType(const RecordType&) = delete;
    RecordType& operator=(const RecordType&) = delete;

    // The simple name ("Monster") and the namespace-qualified one ("GameCommon.Data.Monster").
    std::string_view Name() const { return _name; }
    std::string_view FullName() const { return _fullName; }
    std::type_index Index() const { return _index; }

    std::span<const TextField> TextFields() const { return _textFields; }
    // The text field of exactly that name, or null.
    const TextField* FindTextField(std::string_view name) const {
        for (const auto& field : _textFields) {
            if (field.Name == name) return &field;
        }
        return nullptr;
    }

  private:
    explicit RecordType(std::type_index index) : _index(index) {}
    RecordType(RecordType&&) = default;

    template <class T, class Decl>
    static void AddTextField(std::vector<TextField>& fields, const Decl& decl);

    std::string _name;
    std::string _fullName;
    std::type_index _index;
    std::vector<TextField> _textFields;
};

template <class T, class Decl>
void RecordType::AddTextField(std::vector<TextField>& fields, const Decl& decl) {
    using M = typename Decl::ValueType;
    using Owner = typename Decl::OwnerType;
    if (!decl.IsWritable()) return;
    const Decl* d = &decl;  // declarations live for the process
    auto owner = [](void* row) -> Owner& { return static_cast<Owner&>(*static_cast<T*>(row)); };
    auto constOwner = [](const void* row) -> const Owner& {
        return static_cast<const Owner&>(*static_cast<const T*>(row));
    };
    if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, std::optional<std::string>>) {
        TextField field;
        field.Name = decl.Name();
        field.FieldKind = TextField::Kind::Text;
        field.SetText = [d, owner](void* row, std::string text) { d->Set(owner(row), M(std::move(text))); };
        field.GetText = [d, constOwner](const void* row) -> std::optional<std::string> {
            return std::optional<std::string>(d->Get(constOwner(row)));
        };
        fields.push_back(std::move(field));
    } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
        TextField field;
        field.Name = decl.Name();
        field.FieldKind = TextField::Kind::TextArray;
        field.SetTexts = [d, owner](void* row, std::vector<std::string> texts) {
            d->Set(owner(row), std::move(texts));
        };
        field.GetTexts = [d, constOwner](const void* row) { return std::vector<std::string>(d->Get(constOwner(row))); };
        fields.push_back(std::move(field));
    }
}

template <class T>
const RecordType& RecordType::Of() {
    static const RecordType type = [] {
        RecordType made{std::type_index(typeid(T))};
        if constexpr (DeclaredRecord<T>) {
            const auto& declaration = RecordDeclarationOf<T>();
            made._name = std::string(declaration.Name());
            made._fullName = std::string(declaration.FullName());
            ForEachMember<T>([&made](const auto& decl) { AddTextField<T>(made._textFields, decl); });
        } else {
            made._fullName = detail::DotQualifiedName<T>();
            const size_t dot = made._fullName.rfind('.');
            made._name = dot == std::string::npos ? made._fullName : made._fullName.substr(dot + 1);
        }
        return made;
    }();
    return type;
}

}  // namespace qel

/*
 * Copies entries out of the shared tables by name, so that each window can build its own tables
 * from them. The three Pick functions look every name up through Find, keep the order of the names
 * given, and may reword the copy; the shared tables are not changed.
 */
#include "client/filters/objects/SharedCriteria.h"

#include "core/OrmelError.h"

#include <algorithm>
#include <cstring>

namespace ormel::client::filters::objects {

namespace {

// A row without a value edit, such as a flag, goes by its operator edit. Edit may be empty but not
// null, since its first character is read.
const char* NameOf(const TCriterion& ARow)
{
    return *ARow.Edit ? ARow.Edit : ARow.OpEdit;
}
const char* NameOf(const TChooseAction& AAction)
{
    return AAction.Edit;
}
const char* NameOf(const TExistsGroup& AGroup)
{
    return AGroup.Acc;
}

// The shared entry of that name; a window's table that names another is wrong, and says which name.
template <class T> T Find(std::span<const T> AFrom, const char* AName)
{
    // Names are compared exactly, including case, and the first match wins.
    const auto it
        = std::find_if(AFrom.begin(), AFrom.end(), [AName](const T& AEntry) { return std::strcmp(NameOf(AEntry), AName) == 0; });
    if (it == AFrom.end())
        throw EOrmelError(QStringLiteral("Нет общего критерия %1").arg(QString::fromLatin1(AName)));
    return *it;
}

// Returns null when the window has no wording for the edit. The pointer leads into the caller's
// list and is valid only while that list lives.
template <class TWords> const auto* WordsOf(const TWords& AWords, const char* AEdit)
{
    const auto it
        = std::find_if(AWords.begin(), AWords.end(), [AEdit](const auto& w) { return std::strcmp(w.Edit, AEdit) == 0; });
    return it == AWords.end() ? nullptr : &*it;
}

} // namespace

TRows Pick(std::span<const TCriterion> AFrom, std::initializer_list<const char*> AEdits, std::initializer_list<TWording> AWords,
    const char* AGroup)
{
    TRows rows;
    for (const char* edit : AEdits) {
        TCriterion row = Find(AFrom, edit);
        if (AGroup)
            row.Group = AGroup;
        if (const TWording* w = WordsOf(AWords, edit)) {
            if (w->Label)
                row.Label = w->Label;
            // Zero is a real number of decimals, so a negative value means no change.
            if (w->Decimals >= 0)
                row.Decimals = w->Decimals;
        }
        rows.push_back(row);
    }
    return rows;
}

TChooses PickChoose(std::initializer_list<const char*> AEdits, std::initializer_list<TChooseWording> AWords)
{
    TChooses actions;
    for (const char* edit : AEdits) {
        TChooseAction action = Find(std::span<const TChooseAction>(kSharedChoose), edit);
        if (const TChooseWording* w = WordsOf(AWords, edit)) {
            if (w->Action)
                action.Action = w->Action;
            if (w->Caption)
                action.Caption = w->Caption;
        }
        actions.push_back(action);
    }
    return actions;
}

TGroups PickGroups(std::initializer_list<const char*> AAccs)
{
    TGroups groups;
    for (const char* acc : AAccs)
        groups.push_back(Find(std::span<const TExistsGroup>(kSharedGroups), acc));
    return groups;
}

} // namespace ormel::client::filters::objects

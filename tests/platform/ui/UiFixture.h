/*
 * Gives the ui tests short ways to build exact values, catch an error's message and answer a
 * message dialog, along with two filled in-memory datasets. TPremises starts the widget
 * application, fills Kinds, then fills DS, whose Kind field looks its text up in Kinds. ErrorOf
 * runs the code under test itself, while AnswerTaskDialog only arms a timer and so must be called
 * before the code that opens the dialog.
 */
#pragma once
// A small register of premises for the ui tests: ID, Name, District, Area (exact, 2 decimals), Rent
// (money), Since (date), Active (flag), Kind_ID with its lookup Kind from a reference book.
#include "UiTestApp.h"
#include "core/OrmelError.h"
#include "db/MemDataSet.h"
#include "ui/Dialogs.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds PrintTo through the argument's namespace. QString is in the global one, so this
// overload must stay outside ormel::test.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace ormel::test {

// Takes text so that a value such as 0.10 never passes through a binary double. The parse result
// is not checked, so the literal must be well formed.
inline Variant Dec(const char* text)
{
    Decimal d;
    Decimal::TryParse(QString::fromLatin1(text), d);
    return Variant(d);
}
inline Variant Money(const char* text)
{
    Currency c;
    Currency::TryParse(QString::fromLatin1(text), c);
    return Variant(c);
}
inline Variant Day(int y, int m, int d)
{
    return Variant(TDateTime::EncodeDate(y, m, d));
}

// The message of the EOrmelError that AAction raises; empty when it raises none.
inline QString ErrorOf(const std::function<void()>& AAction)
{
    // Other exception types pass through to the test. An error with an empty message looks the
    // same as no error.
    try {
        AAction();
    } catch (const EOrmelError& e) {
        return e.Message();
    }
    return {};
}

// Presses the first button of the next message dialog and keeps its text in AText.
inline void AnswerTaskDialog(QString& AText)
{
    // AText is held by reference and must outlive the wait. The text is read before the click,
    // which may end the dialog.
    WhenModal([&AText](QWidget* w) {
        auto* d = dynamic_cast<ui::TOrmelTaskDialog*>(w);
        AText = d->TextLabel->text();
        d->Buttons[0]->click();
    });
}

struct TPremises {
    // DS points to Kinds for its lookup; declared second, it is destroyed first.
    db::TMemDataSet Kinds, DS;
    TPremises()
    {
        EnsureWidgetApp();
        Kinds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Kinds.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 40);
        Kinds.Open();
        Kinds.AppendRecord({1, "Нежилое помещение"});
        Kinds.AppendRecord({2, "Квартира"});
        Kinds.First();

        DS.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        DS.AddField(QStringLiteral("Name"), TFieldType::ftString, 60).SetDisplayLabel(QStringLiteral("Наименование"));
        DS.AddField(QStringLiteral("District"), TFieldType::ftString, 30).SetDisplayLabel(QStringLiteral("Район"));
        DS.AddField(QStringLiteral("Area"), TFieldType::ftBCD, 2).SetDisplayLabel(QStringLiteral("Площадь"));
        DS.AddField(QStringLiteral("Rent"), TFieldType::ftCurrency).SetDisplayLabel(QStringLiteral("Аренда"));
        DS.AddField(QStringLiteral("Since"), TFieldType::ftDate);
        DS.AddField(QStringLiteral("Active"), TFieldType::ftBoolean);
        DS.AddField(QStringLiteral("Kind_ID"), TFieldType::ftInteger);
        // Kind is found, not stored: a row with Kind_ID 2 gets the Name of the Kinds row with ID
        // 2, "Квартира".
        auto& kind = DS.AddField(QStringLiteral("Kind"), TFieldType::ftString, 40, db::TFieldKind::fkLookup);
        kind.SetLookupDataSet(&Kinds);
        kind.SetKeyFields(QStringLiteral("Kind_ID"));
        kind.SetLookupKeyFields(QStringLiteral("ID"));
        kind.SetLookupResultField(QStringLiteral("Name"));
        DS.Open();
        // Values follow the AddField order and stop at Kind_ID. Rows 3, 4 and 5 lack Since, Rent
        // and Area in turn. By code point "Ёлочный склад" comes before "Аптека" and "ателье" after
        // "Жилой дом", unlike in the alphabet.
        DS.AppendRecord({1, "Ёлочный склад", "Центральный", Dec("10.10"), Money("1000"), Day(2020, 1, 15), true, 1});
        DS.AppendRecord({2, "Аптека", "Заречный", Dec("20.20"), Money("2500.5"), Day(2019, 3, 1), false, 1});
        DS.AppendRecord({3, "Жилой дом", "Центральный", Dec("0.10"), Money("0.25"), Variant::Null(), true, 2});
        DS.AppendRecord({4, "Ель", "Заречный", Dec("0.20"), Variant::Null(), Day(2021, 7, 4), true, 2});
        DS.AppendRecord({5, "ателье", "Центральный", Variant::Null(), Money("7"), Day(2018, 12, 31), false, 1});
        DS.First();
    }
};

} // namespace ormel::test

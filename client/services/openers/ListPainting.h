#pragma once
// The colours of the register lists, trees, history grids and payment journals as pure decisions:
// the row's values and the settings in, the font and background of the cell out. Grid delegates
// read the cells, call a painter and apply the look; a painter changes only what its rules name.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include "core/DateTime.h"

#include <QColor>
#include <QString>
#include <optional>

namespace ormel::client::services {

// The colours of the lists.
namespace ListColors {
inline const QColor LightYellow {255, 255, 157};
inline const QColor Pink {255, 213, 213};
inline const QColor Lilac {228, 202, 255};
inline const QColor Orange {255, 139, 83};
inline const QColor Olive {91, 91, 0};
inline const QColor Brown {128, 64, 0};
inline const QColor LightGreen {168, 255, 168};
inline const QColor Amber {255, 128, 0};
inline const QColor Violet {165, 74, 255};
inline const QColor Red {255, 0, 0};
inline const QColor Grey {128, 128, 128};
inline const QColor Silver {192, 192, 192};
inline const QColor Green {0, 128, 0};
inline const QColor Blue {0, 0, 255};
inline const QColor Black {0, 0, 0};
inline const QColor Purple {128, 0, 128};
inline const QColor Lime {0, 255, 0};
} // namespace ListColors

// What a painter decided; unset members keep the default drawing. A font colour without a value
// of its own (WindowText) is the palette's window text.
struct TCellLook {
    std::optional<QColor> Background;
    std::optional<QColor> Font;
    bool WindowTextFont = false;
    std::optional<bool> Bold;
    std::optional<bool> StrikeOut;
};

// The values of a register row by role; an absent role (column not given) stays unset.
struct TReestrRowValues {
    std::optional<TDateTime> BegDat, EndDat;
    std::optional<int> State, Bankrot, SubAr, Category, Activity, KaznaHolder;
    std::optional<QString> Dolg, Kazna, NoReg, Zalog, Emergency, Uninhabitable, Closed, NeedUNachPlat, Locked;
    std::optional<TDateTime> PlanEndDat;
    std::optional<bool> Deleted;
};

// The values the main window keeps for the painters.
struct TPaintSettings {
    int DaysUntilEndContractForHighlight = 0;
    int Kazna_ID = 0;
    int OsoboCennoeID = 0; // the sub-register "OsoboCennoeDI"
    TDateTime Today;
};

enum class TReestrPainter { Tree, Grid, List };

// The register painters: K is the table kind of the register (tree, grid) or the query kind of
// the register item (list).
TCellLook PaintReestrCell(
    TReestrPainter APainter, int K, const TReestrRowValues& ARow, bool ASelected, const TPaintSettings& ASettings);

// The payment journals: the two sums as the cells show them, the state and bold columns when given.
struct TPaymentJournalRow {
    QString Sum1Text, Sum2Text;
    std::optional<QString> StateText, BoldText;
};
TCellLook PaintPaymentJournalCell(const TPaymentJournalRow& ARow, bool ASelected, const QString& ACurrencyString = {},
    const QString& AStartCurrencyString = {});
// A number from a sum cell: currency texts and thousand separators removed; 0 when unreadable.
double ReadSumCellText(const QString& AText, const QString& ACurrencyString = {}, const QString& AStartCurrencyString = {});

// The payment operations grid: an integer other than 0 strikes the font out.
TCellLook PaintFlagStrikeOut(const QString& ACellText, bool ASelected, bool AColumnGiven = true);
// The register configuration tree: "Y" strikes out (an empty cell reads "N").
TCellLook PaintIsDelTreeCell(const QString& ACellText);
// Reference-book grids: "Y" in the IsDel column strikes out; nothing else changes.
TCellLook PaintDeletedRowCell(bool AHasIsDelColumn, const QString& AIsDelText);

} // namespace ormel::client::services

#pragma once
// The system constants the client keeps for the run: read in one pass when the main window is made
// and again after the constants editor, then read from here by the lists, cards and filters. Flags
// are kept by work name (True exactly for "Y" after upper-casing); the other values and those worked
// out from them have fields of their own.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include <QHash>
#include <QString>

namespace ormel::client::services {

// The fixed values of the state payment system's export, as the payment identifiers' journal shows them.
struct TUINJournalConstFields {
    QString SokrFedKazna, GISGMP_TOFK, GISGMP_FOName, GISGMP_LSvFO;
};

struct TSystemConsts {
    QHash<QString, bool> Flags; // by upper-case work name

    bool Flag(const QString& AWorkName) const { return Flags.value(AWorkName.toUpper()); }

    QString AppName, KadastrInputMask, LKadastrInputMask, ZEREVExchangeDirectory, GISName, DeloWebURL, AddNextOsobFieldValue;
    int TimeOutForStartDelo = 0, BaseMonthSumFormula = 0, DefDogSpDocNapr_ID = 0, DaysUntilEndContractForHighlight = 0,
        DefSpKatZemID = 0, DefSpTransferGNGStateID = 0, SpVidSob_ID_ForKazna_And_Bal = 0, Velko_ID = 0;
    int Kazna_ID = 0;
    double SubArendaSPercentLimit = 0;

    bool WithEmergencySystemCategory = false;
    bool WithZEREVExchange = false;
    QString KaznaName;
    int CornerAdrTypeID = 0;
    bool INOBalansTagUsed = false;
    bool WithGIS = false;
    int OsoboCennoeReestrID = 0;
    int PreviewThemeID = 0;
    QString BalansHolderCaption, LBalansHolderCaption;
    // Not kept as variables: they set the grids' columns as the pass runs.
    bool ShowIsNoReg = false, LShowIsNoReg = false;
    // The connection test's interval in milliseconds (600000 for 0).
    int TestConnectionInterval = 0;

    // Worked out by the main window as it is made, not by the pass.
    TUINJournalConstFields UINJournalConstFields;
    QString FamilyDocsLinkSQL; // the base text of the family members' document links
    bool CanManageReports = false; // the user may manage reports and library queries
    QString NotGetCountSQL; // lists whose rows are not counted
    QString DirectReestr; // read for the record: every register reads through the server
};

// The values of the run (start values until the first pass).
TSystemConsts& SystemConsts();

// The product's full title, the caption when AppName is not set.
QString DefaultAppName();

} // namespace ormel::client::services

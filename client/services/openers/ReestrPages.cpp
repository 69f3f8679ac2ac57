/*
 * Embeds a register list window in a tab page and opens several modal windows by class name. For a
 * page, the item's query kind selects a table row that gives the source dataset and the window
 * class; the window then works on a cloned dataset, and both are handed to one widget inside the
 * tab that frees them with it. The modal openers pass named arguments; those that return something
 * read it from a result code, the shared SprChoice record or a widget property.
 */
#include "client/services/openers/ReestrPages.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "core/OrmelError.h"

#include <QApplication>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ormel::client::services {

namespace {

// What an embedded list keeps alive as long as its tab: the window and its working copy. The window's
// widget lies inside this one, so the window frees it here before the widget's children go.
class TPageContent : public QWidget {
public:
    TPageContent(QWidget* ATab, std::unique_ptr<IServiceWindow> AWindow, std::unique_ptr<TOrmelClientDataSet> ACopy)
        : QWidget(ATab)
        , FCopy(std::move(ACopy))
        , FWindow(std::move(AWindow))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (QWidget* w = FWindow->Widget()) {
            layout->addWidget(w);
            w->show();
        }
    }
    ~TPageContent() override
    {
        // The window goes first because it was given a pointer to the copy; freeing the copy
        // before it would leave that pointer dangling during its teardown.
        FWindow.reset();
        if (FCopy)
            FreeCDS(FCopy);
    }

private:
    std::unique_ptr<TOrmelClientDataSet> FCopy;
    std::unique_ptr<IServiceWindow> FWindow;
};

struct TPageKind {
    int Kind;
    const char* DataSet;
    const char* Window;
};

constexpr TPageKind kPageKinds[] = {
    {2, "AppartCDS", "TAppartSpisFrm"},
    {3, "LandCDS", "TLandSpisFrm"},
    {4, "UrFizCDS", "TUrFizSpisFrm"},
    {5, "ArendaCDS", "TArSpisFrm"},
    {8, "LArendaCDS", "TLArSpisFrm"},
    {10, "UPPJournalCDS", "TUppJournalFrm"},
    {11, "IskCDS", "TIskSpisFrm"},
    {12, "CitizensManyChildrenCDS", "TCMCSpisFrm"},
    {13, "zkMainCDS", "TzkMainSpisFrm"},
};

// The queue kind of a queue item of one register, else 0 (all kinds).
int QueueKindOf(const TReestrMenuItem* AItem)
{
    // A queue item with the list {7} gives 7; with {7, 9}, or for an item of another query kind,
    // the result is 0.
    return AItem && AItem->SpQueryName_ID == 12 && AItem->ReestrIDList.size() == 1 ? AItem->ReestrIDList.front() : 0;
}

} // namespace

void ShowReestrOnPage(const TReestrMenuItem* AItem, const QString& AWhereSQL, const QString& AFilterStr, QTabWidget* APages)
{
    if (!AItem || !APages)
        return;
    const TPageKind* kind = nullptr;
    for (const TPageKind& k : kPageKinds)
        if (k.Kind == AItem->SpQueryName_ID)
            kind = &k;
    if (!kind)
        return;
    if (kind->Kind == 10 && IsCompositeReestr(AItem)) {
        ShowError(QStringLiteral("Реестр журнала поступлений не может быть составным!"));
        return;
    }
    auto tab = std::make_unique<QWidget>();
    tab->setVisible(false);
    auto copy = std::make_unique<TOrmelClientDataSet>();
    // On a failed clone the unique_ptrs free the tab and the copy, and no page appears.
    if (!CloneClientDataSet(0, &Services().DataSets().ClientDataSet(QString::fromLatin1(kind->DataSet)), copy.get(), true, false))
        return;
    std::unique_ptr<IServiceWindow> window;
    try {
        const QString cls = QString::fromLatin1(kind->Window), entry = QStringLiteral("OnPage");
        window = CreateServiceWindow(cls, entry);
        TWindowArgs args {{"RM", AItem->ID}, {"NewFilterStr", AFilterStr}, {"WhereSQL", AWhereSQL}, {"MainCDS", copy.get()}};
        if (kind->Kind == 10)
            args.emplace_back("UNPReestr", GetFirstReestrID(AItem));
        InitServiceWindow(*window, cls, entry, args);
    } catch (...) {
        // The same order as in the page's destructor: window before copy, then the error goes on
        // to the caller. The tab is still held by its unique_ptr and is freed on the way out.
        window.reset();
        FreeCDS(copy);
        throw;
    }
    QWidget* page = tab.release();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // From here the widget tree owns everything: the content is a child of the page, and addTab
    // gives the page to the tab control.
    layout->addWidget(new TPageContent(page, std::move(window), std::move(copy)));
    APages->addTab(page, AItem->MenuName);
    QApplication::restoreOverrideCursor();
    page->setVisible(true);
    APages->setCurrentWidget(page);
}

void ShowRepresentatives(db::TDataSet* ASubjects, db::TDataSet* ARepresentatives, db::TDataSet* ADocs, int AMode)
{
    OpenServiceWindow(QStringLiteral("TRepresentativeFrm"),
        {{"Mode", AMode}, {"Subjects", ASubjects}, {"Representatives", ARepresentatives}, {"Docs", ADocs}});
}

void ShowChangeOwnerMaster(int AReestrID, int AObjID, int AOwnerTypeID, const QString& AText)
{
    OpenServiceWindow(QStringLiteral("TChangeOwnerMasterFrm"),
        {{"Reestr", AReestrID}, {"Obj_ID", AObjID}, {"Text", AText}, {"OwnerType_ID", AOwnerTypeID}});
}

bool ShowZkPlanSpis(bool AForChoose)
{
    // Cleared so that an earlier window's pick is not returned when this one closes without a
    // choice.
    SprChoice().Choose = false;
    OpenServiceWindow(QStringLiteral("TzkPlanSpisFrm"), {{"ForChoose", AForChoose}});
    return SprChoice().Choose;
}

bool ShowReNumCMC(const TReestrMenuItem* AItem)
{
    int result = 0;
    // True needs both a successful opening and result 1; result starts at 0, so a window that sets
    // nothing counts as declined.
    return OpenServiceWindow(QStringLiteral("TReNumCMCFrm"), {{"QueueKind", QueueKindOf(AItem)}}, &result) && result == 1;
}

void ShowDistributionObjCMC(const TReestrMenuItem* AItem)
{
    OpenServiceWindow(QStringLiteral("TDistributionObjCMCFrm"), {{"QueueKind", QueueKindOf(AItem)}});
}

void ShowBuhBlockSumFrm()
{
    OpenServiceWindow(QStringLiteral("TBuhBlockSumFrm"));
}

void ShowBuhBlockFrm()
{
    OpenServiceWindow(QStringLiteral("TBuhBlockFrm"));
}

void AskCMCRenumReason(const QString& AReasonText, QString& ANote)
{
    ANote.clear();
    const QString cls = QStringLiteral("TCMCRenumReasonFrm");
    std::unique_ptr<IServiceWindow> w = CreateServiceWindow(cls);
    if (!InitServiceWindow(*w, cls, QString(), {{"ReasonText", AReasonText}}))
        return;
    // The property is read while w still owns the window; any modal result but 1 leaves the note
    // empty.
    if (w->ShowModal() == 1 && w->Widget())
        ANote = w->Widget()->property("ReasonPrim").toString();
}

} // namespace ormel::client::services

// The property object card's commands beyond its own steps: the rest of the operations menu, the history menu,
// the cadastral number's copy and paste, and the memo windows.
#include "client/forms/CardDetails.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/objects/AppartCardForm.h"
#include "client/objects/CardDetailDialog.h"
#include "client/objects/FastAccessValidation.h"
#include "client/objects/UserOperForm.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/exports/MapLinks.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/DBMemoForm.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace ormel::client::objects {

namespace {

// Gives 0 for a null, closed or empty data set and for a null ID, so callers can test one value
// for "no record". Most commands below do nothing on 0; GISBtnClick and the map data commands pass
// it on.
int RecordID(const db::TDataSet* ACDS)
{
    if (!ACDS || !ACDS->Active() || ACDS->IsEmpty())
        return 0;
    const db::TField& f = ACDS->FieldByName(QStringLiteral("ID"));
    return f.IsNull() ? 0 : f.AsInteger();
}

using forms::IntOf;
using forms::TextOf;

// Leaves a row that is being inserted or edited in its present state and calls Edit only
// otherwise, so it can be repeated before each write without disturbing a new row.
void EnsureEdit(db::TDataSet* ADataSet)
{
    if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
}

// FindField is used so that a data set lacking the field is skipped silently. Use it only where
// losing the write is acceptable.
void Put(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField)))
        f->SetValue(AValue);
}

// Looks through the rows with the controls off and comes back to the row that was current.
class TRowsWalk {
public:
    // The bookmark is taken in the initialiser list, before the controls are disabled and before
    // the caller moves the cursor. The object keeps only a reference, so the data set must outlive
    // it.
    explicit TRowsWalk(db::TDataSet& ARows)
        : FRows(ARows)
        , FAt(ARows.GetBookmark())
    {
        FRows.DisableControls();
    }
    ~TRowsWalk()
    {
        // An exception leaving a destructor would end the program, so a failed return to the
        // bookmark is swallowed. The controls are enabled after the handler and therefore come
        // back on in either case, which keeps the Disable/Enable calls paired.
        try {
            FRows.GotoBookmark(FAt);
        } catch (const std::exception&) {
        }
        FRows.EnableControls();
    }

private:
    db::TDataSet& FRows;
    db::TBookmark FAt;
};

// The menu is the action's parent and deletes it. A null ABefore appends the action at the end;
// otherwise it goes just above ABefore.
QAction* NamedAction(QMenu& AMenu, const char* AName, const QString& ACaption, QAction* ABefore = nullptr)
{
    auto* a = new QAction(ACaption, &AMenu);
    a->setObjectName(QString::fromLatin1(AName));
    ABefore ? AMenu.insertAction(ABefore, a) : AMenu.addAction(a);
    return a;
}

} // namespace

// Meant to run once per card, after the widgets and AutoBtn's menu exist: the menu pointer is used
// unchecked, and a second run would add the actions and connections again, so that one click would
// run a command twice.
void TAppartCardFrm::InstallCommands()
{
    QMenu* operations = AutoBtn->menu();
    // after the register change, before the files
    QAction* filesSeparator = nullptr;
    const QList<QAction*> items = operations->actions();
    // The test at > 0 covers both a missing FilesItem (index -1) and one in first place, so at - 1
    // is a valid index. With the items [change, separator, files], at is 2 and the new actions go
    // between "change" and the separator. Without such a separator the pointer stays null and they
    // are appended to the end.
    if (const qsizetype at = items.indexOf(FilesItem); at > 0 && items.at(at - 1)->isSeparator())
        filesSeparator = items.at(at - 1);
    NSyncAdrSubObj = NamedAction(*operations, "NSyncAdrSubObj",
        QStringLiteral("Синхронизировать адреса объектов данного здания/помещения/ИК"), filesSeparator);
    NAddAsLand = NamedAction(
        *operations, "NAddAsLand", QStringLiteral("Добавить карточку ЗУ (на основе данной карточки)"), filesSeparator);
    operations->addSeparator();
    ChangesItem = NamedAction(*operations, "ChangesItem", QStringLiteral("Записи об изменениях"));
    ProtocolItem = NamedAction(*operations, "ProtocolItem", QStringLiteral("Показать протокол операций"));
    AuditItem = NamedAction(*operations, "AuditItem", QStringLiteral("Показать протокол аудита изменений карточки"));
    QObject::connect(NSyncAdrSubObj, &QAction::triggered, this, [this] { NSyncAdrSubObjClick(); });
    QObject::connect(NAddAsLand, &QAction::triggered, this, [this] { NAddAsLandClick(); });
    QObject::connect(ChangesItem, &QAction::triggered, this, [this] { ChangesItemClick(); });
    QObject::connect(ProtocolItem, &QAction::triggered, this, [this] { ProtocolItemClick(); });
    QObject::connect(AuditItem, &QAction::triggered, this, [this] { AuditItemClick(); });
    // Visibility and rights depend on the current record, so they are worked out each time the
    // menu opens and not once here.
    QObject::connect(operations, &QMenu::aboutToShow, this, [this] { OperationPopupMenuPopup(); });
    QObject::connect(UserOperBtn, &QPushButton::clicked, this, [this] { UserOperBtnClick(); });

    // "История": the objects this one came from, those made from it, and its names
    HistMenu = new QMenu(HistBtn);
    HistMenu->setObjectName(QStringLiteral("HistMenu"));
    HistN = NamedAction(*HistMenu, "HistN", QStringLiteral("Предыдущие объекты"));
    N2 = NamedAction(*HistMenu, "N2", QStringLiteral("Следующие объекты"));
    HistMenu->addSeparator();
    NHistName = NamedAction(*HistMenu, "NHistName", QStringLiteral("История наименований"));
    // The null receiver and slot act as wildcards: everything connected to the button's click so
    // far is dropped, since from here on the button opens the menu and HistNClick is reached
    // through HistN.
    QObject::disconnect(HistBtn, &QPushButton::clicked, nullptr, nullptr);
    HistBtn->setMenu(HistMenu);
    QObject::connect(HistN, &QAction::triggered, this, [this] { HistNClick(); });
    QObject::connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    QObject::connect(NHistName, &QAction::triggered, this, [this] { NHistNameClick(); });
    QObject::connect(HistMenu, &QMenu::aboutToShow, this, [this] { HistMenuPopup(); });

    QObject::connect(KvartalBtn, &QPushButton::clicked, this, [this] { KvartalBtnClick(); });
    KvartalBtn->setToolTip(QStringLiteral("Кадастровый номер"));
    QObject::connect(KNumPrimBtn, &QPushButton::clicked, this, [this] { KNumPrimBtnClick(); });
    KNumPrimBtn->setToolTip(QStringLiteral("Примечание кадастрового номера"));
    QObject::connect(KatBuildBtn, &QPushButton::clicked, this, [this] { KatBuildBtnClick(); });
    KatBuildBtn->setToolTip(QStringLiteral("Категория"));
    QObject::connect(GISBtn, &QPushButton::clicked, this, [this] { GISBtnClick(); });
    QObject::connect(actBuild, &QPushButton::clicked, this, [this] { actBuildExecute(); });
    QObject::connect(actObj, &QPushButton::clicked, this, [this] { actObjExecute(); });
    QObject::connect(actShowNaznSpr, &QPushButton::clicked, this, [this] { actShowNaznSprExecute(); });
    QObject::connect(actShowNaznPrimSpr, &QPushButton::clicked, this, [this] { actShowNaznPrimSprExecute(); });
    QObject::connect(actShowLocationSpr, &QPushButton::clicked, this, [this] { actShowLocationSprExecute(); });
    QObject::connect(actShowOtherInfoSpr, &QPushButton::clicked, this, [this] { actShowOtherInfoSprExecute(); });

    // the public cadastral map: the object's own number, and the number of its land plot
    RosReestrPM = new QMenu(RosReestrInfoBtn);
    RosReestrPM->setObjectName(QStringLiteral("RosReestrPM"));
    N1 = NamedAction(*RosReestrPM, "N1", QStringLiteral("Данные сервиса публичной кадастровой карты Росреестра"));
    N7 = NamedAction(*RosReestrPM, "N7", QStringLiteral("Показать на карте (публичная кадастровая карта Росреестра)"));
    QObject::connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    QObject::connect(N7, &QAction::triggered, this, [this] { N7Click(); });
    RosReestrInfoBtn->setToolTip(QStringLiteral("Показать на публичной кадастровой карте"));
    RosReestrInfoBtn->setMenu(RosReestrPM);
    // This menu belongs to the card itself and is not attached to a button here. Its two commands
    // work like those of the menu above but take the number from Land_FullKNum instead of
    // FullKNum().
    ZRosReestrPM = new QMenu(this);
    ZRosReestrPM->setObjectName(QStringLiteral("ZRosReestrPM"));
    MenuItem1 = NamedAction(*ZRosReestrPM, "MenuItem1", QStringLiteral("Данные сервиса публичной кадастровой карты Росреестра"));
    MenuItem2
        = NamedAction(*ZRosReestrPM, "MenuItem2", QStringLiteral("Показать на карте (публичная кадастровая карта Росреестра)"));
    QObject::connect(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });
    QObject::connect(MenuItem2, &QAction::triggered, this, [this] { MenuItem2Click(); });

    // The bound field holds the document's key, while its number and date are read from two more
    // fields of the same row. The choice and delete handlers name the same three fields, so a
    // renamed field must be changed in all three places.
    DocKNumEdit->SetCaption(QStringLiteral("Документ"));
    DocKNumEdit->SetDataSource(DS);
    DocKNumEdit->SetDataField(QStringLiteral("DocsKNum_ID"));
    DocKNumEdit->NDocFieldName = QStringLiteral("NDocKNum");
    DocKNumEdit->DDocFieldName = QStringLiteral("DDocKNum");
    DocKNumEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { OrmelDocEdit1PropertiesButtonsOptionsChoiceClick(); };
    DocKNumEdit->ButtonOptions().OnDeleteClick = [this](QObject*) { OrmelDocEdit1PropertiesButtonsOptionsDeleteClick(); };
    DocKNumEdit->ApplyButtonOptions();

    // the number editors' own menu: the whole number copied, a part pasted into the editor it was opened on
    for (ui::TOrmelDataEditor* e :
        {AreaDBEdit, static_cast<ui::TOrmelDataEditor*>(KvartalDBLEdit), KNumDBEdit, KNum2DBEdit, KNum3DBEdit}) {
        // Without this policy Qt would show the editor's standard menu and not emit
        // customContextMenuRequested.
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        // The editor is captured by value for each pass of the loop, which is how the paste
        // handler learns which part of the number it has to fill.
        QObject::connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& APos) {
            // The menu lives on the stack: exec blocks until it closes, the chosen handler runs
            // meanwhile, and both actions are destroyed with the menu.
            QMenu m;
            m.setObjectName(QStringLiteral("KNumPM"));
            QAction* copy = NamedAction(m, "KNumPM_Copy", QStringLiteral("Копировать"));
            QAction* paste = NamedAction(m, "KNumPM_Paste", QStringLiteral("Вставить"));
            // Only pasting depends on the editors being writable; copying stays available when the
            // card is just viewed.
            paste->setEnabled(KNumPMPopup());
            QObject::connect(copy, &QAction::triggered, this, [this] { KNumPM_CopyClick(); });
            QObject::connect(paste, &QAction::triggered, this, [this, e] { KNumPM_PasteClick(e); });
            m.exec(e->mapToGlobal(APos));
        });
    }
}

// Run it after the editors are bound: inner widgets created later would have no filter. Running it
// again adds no duplicates, because Qt keeps a given filter once per object.
void TAppartCardFrm::InstallMemoWindows()
{
    // a memo opens in a window of its own on a double click; its inner widgets exist once it is bound
    for (ui::TOrmelDataEditor* memo :
        {static_cast<ui::TOrmelDataEditor*>(LocationDBEdit), static_cast<ui::TOrmelDataEditor*>(PrimDBEdit),
            static_cast<ui::TOrmelDataEditor*>(OtherInfoDBEdit), static_cast<ui::TOrmelDataEditor*>(NaznPrimDBEdit),
            static_cast<ui::TOrmelDataEditor*>(KNumPrimMemo), static_cast<ui::TOrmelDataEditor*>(FullNameDBEdit), NKarDBEdit})
        if (memo) {
            // A double click is delivered to the innermost widget under the cursor, usually the
            // text area inside the editor, so the filter goes on all descendants as well as on the
            // editor.
            memo->installEventFilter(this);
            for (QWidget* w : memo->findChildren<QWidget*>())
                w->installEventFilter(this);
        }
}

// Expects the object and event of an event filter. True means the click was used up by opening a
// window; false lets the event go on to its widget. The isWidgetType test is what makes the
// static_cast below valid.
bool TAppartCardFrm::DBMemoDblClick(QObject* AObject, QEvent* AEvent)
{
    if (AEvent->type() != QEvent::MouseButtonDblClick || !AObject->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(AObject);
    const std::pair<ui::TOrmelDataEditor*, const char*> memos[] = {
        {LocationDBEdit, "Расположение/Литеры/Номера на плане"},
        {PrimDBEdit, "Примечание"},
        {OtherInfoDBEdit, "Доп. информация"},
        {NaznPrimDBEdit, "Примечание к назначению"},
        {KNumPrimMemo, "Примечание к номеру"},
        {FullNameDBEdit, "Полное наименование"},
    };
    // isAncestorOf is false for the widget itself, so a click on the editor proper needs the
    // separate equality test. This editor is taken ahead of the table because it has a handler of
    // its own.
    if (NKarDBEdit && (NKarDBEdit == w || NKarDBEdit->isAncestorOf(w))) {
        NKarDBEditDblClick();
        return true;
    }
    for (const auto& [memo, caption] : memos)
        if (memo && (memo == w || memo->isAncestorOf(w))) {
            ui::EditDBMemoInWindow(*memo, QString::fromUtf8(caption));
            // The note to the number can also be opened from KNumPrimBtn, and that button is
            // refreshed after either route, so it follows the edited text.
            if (memo == static_cast<ui::TOrmelDataEditor*>(KNumPrimMemo))
                RefreshKNumPrimBtn();
            return true;
        }
    return false;
}

void TAppartCardFrm::NKarDBEditDblClick()
{
    ui::EditDBMemoInWindow(*NKarDBEdit, QStringLiteral("№ карточки"));
}

void TAppartCardFrm::OperationPopupMenuPopup()
{
    const int reestr = RecordReestr();
    // GRoom is the same detail whose rows NSyncAdrSubObjClick hands over, so the command is shown
    // only on cards that can have that page.
    NSyncAdrSubObj->setVisible(CanEmbedDetailForm(QStringLiteral("GRoom")));
    NAddAsLand->setVisible(InReestrItem(reestr, "sAppart"));
    // HasServices is tested first, so Services() is not touched when the services are not set up;
    // the audit command is then hidden.
    const bool grand = services::HasServices()
        && services::IsUserGrandAdmin(services::Services().UserID, true, services::Services().UserGrandAdmin);
    AuditItem->setVisible(grand);
    // Two separate gates: the register decides whether the command is seen at all, the user's
    // right whether it can be chosen. Without services it is disabled.
    NAddAsLand->setEnabled(services::HasServices() && services::CheckReestrOperRight(CDS, 20, 3, -1, false, false));
    ChangesItem->setEnabled(DetailDialogAvailable(*this, "Changes"));
    ProtocolItem->setEnabled(DetailDialogAvailable(*this, "UserOper"));
}

// The rows of the GRoom detail are passed along with the object's ID; with no current record
// nothing is called.
void TAppartCardFrm::NSyncAdrSubObjClick()
{
    if (const int id = RecordID(CDS))
        services::SyncSubObjAdr(id, DetailDataSet(QStringLiteral("GRoom")), true);
}

void TAppartCardFrm::NAddAsLandClick()
{
    if (const int id = RecordID(CDS))
        services::AddObjAsLand(id);
}

void TAppartCardFrm::ChangesItemClick()
{
    ShowCardDetailModal(*this, QStringLiteral("Changes"));
}

void TAppartCardFrm::ProtocolItemClick()
{
    ShowRecordChangeProtocol(CDS, Mode());
}

void TAppartCardFrm::UserOperBtnClick()
{
    ProtocolItemClick();
}

void TAppartCardFrm::AuditItemClick()
{
    if (const int id = RecordID(CDS))
        services::ShowAuditProtocol(id);
}

void TAppartCardFrm::HistMenuPopup()
{
    HistN->setEnabled(HistBtn->isEnabled());
}

void TAppartCardFrm::HistNClick()
{
    // The button's state is tested again because HistN's own enabled flag is brought up to date
    // only when the menu opens, while the button may change in between.
    if (HistBtn->isEnabled())
        ShowCardDetailModal(*this, QStringLiteral("Hist"));
}

void TAppartCardFrm::N2Click()
{
    const int id = RecordID(CDS);
    if (id == 0)
        return;
    // Key_ID is the newer object and Hist_ID the one it came from, so the list keeps the rows
    // whose history names this object. For ID 15 the condition ends in "Hist_ID=15)". It relies on
    // the list's query calling its object table M; renaming that alias would break the command.
    services::ShowAppartSpis(services::GetReestrItemByWorkName(QStringLiteral("sAppartTable")), 0, false,
        QStringLiteral("Exists(select ID From Hist Where Key_ID=M.ID And Hist_ID=") + QString::number(id) + QLatin1Char(')'),
        QStringLiteral("Все объекты, преобразованные из данного"));
}

void TAppartCardFrm::NHistNameClick()
{
    ShowCardDetailModal(*this, QStringLiteral("NameHist"));
}

// The quarter's editor answers for the whole number: if it is disabled or read-only, pasting is
// switched off for each of the editors that carry this menu.
bool TAppartCardFrm::KNumPMPopup() const
{
    return KvartalDBLEdit->isEnabled() && !KvartalDBLEdit->ReadOnly();
}

void TAppartCardFrm::KNumPM_CopyClick()
{
    QApplication::clipboard()->setText(FullKNum());
}

void TAppartCardFrm::KNumPM_PasteClick(ui::TOrmelDataEditor* AEditor)
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const QString text = QApplication::clipboard()->text();
    // The row is put into edit state only when there is a value to write. A quarter that is not
    // found therefore leaves the record untouched and not marked as being edited.
    const auto put = [this](const char* AField, const Variant& AValue) {
        if (CDS->State() == db::dsBrowse)
            CDS->Edit();
        CDS->FieldByName(QString::fromLatin1(AField)).SetValue(AValue);
    };
    if (AEditor == KvartalDBLEdit) {
        // the quarter by its name as the register writes it
        db::TDataSet& quarters = services::RefBookDataSet(QStringLiteral("SpKvartalCDS"));
        // The row stores the quarter's key, not its text, so the clipboard must match a Name in
        // the reference book. Spaces around it are ignored. Without a match the present quarter
        // stays; with one, the ID comes from the row Locate has stopped on.
        if (quarters.Locate(QStringLiteral("Name"), Variant(text.trimmed())))
            put("SpKvartal_ID", quarters.FieldByName(QStringLiteral("ID")).Value());
    } else if (AEditor == KNumDBEdit)
        put("KNum", Variant(text));
    else if (AEditor == KNum2DBEdit)
        put("KNum2", Variant(text));
    else if (AEditor == KNum3DBEdit)
        put("KNum3", Variant(text));
}

void TAppartCardFrm::KvartalBtnClick()
{
    // The focus moves on to the next part of the number only when ChooseKvartal reports success.
    if (ChooseKvartal(this, IsEditMode(), KvartalDBLEdit))
        KNumDBEdit->setFocus();
}

void TAppartCardFrm::KNumPrimBtnClick()
{
    ui::EditDBMemoInWindow(*KNumPrimMemo, QStringLiteral("Примечание кадастрового номера"));
    RefreshKNumPrimBtn();
}

void TAppartCardFrm::KatBuildBtnClick()
{
    services::SprChoice().Choose = false;
    // The classifier can be opened in view mode too, but the editor is passed only in edit mode,
    // so otherwise the window is given nowhere to put a choice.
    services::ShowSprK(&services::RefBookDataSet(QStringLiteral("SpKatBuildCDS_")),
        &services::RefBookDataSet(QStringLiteral("_SpKatBuildKCDS")), QStringLiteral("SpKatBuild"),
        QStringLiteral("Классификатор категорий зданий"), IsEditMode(), this, IsEditMode() ? KatBuildDBLEdit : nullptr);
}

void TAppartCardFrm::GISBtnClick()
{
    // An editor that is not bound to a field gives an empty string, so the joined number below can
    // still be built.
    const auto text = [](ui::TOrmelDataEditor* AEditor) {
        const db::TField* f = AEditor->Field();
        return f ? f->DisplayText() : QString();
    };
    QString kvartal;
    // The field holds a key, so the name is looked up in the list of quarters. A null key, a
    // missing list or a key without a row leaves kvartal empty and the map is still called.
    if (const db::TField* k = KvartalDBLEdit->Field(); k && !k->IsNull())
        if (db::TDataSet* list = forms::ResolveList(QStringLiteral("SpKvartalCDS")))
            if (const Variant name = list->Lookup(QStringLiteral("ID"), k->Value(), QStringLiteral("Name"));
                !name.IsEmptyOrNull())
                kvartal = name.AsString();
    const db::TField* s = CDS && CDS->Active() ? CDS->FindField(QStringLiteral("S")) : nullptr;
    // The full number is joined without adding separators: texts "A", "B" and "C" are sent as
    // "ABC". Any punctuation has to be in the parts already.
    services::ShowObjOnMap(RecordID(CDS), kvartal, kvartal, text(KNumDBEdit), text(AreaDBEdit) + kvartal + text(KNumDBEdit),
        s && !s->IsNull() ? s->AsFloat() : 0.0);
}

namespace {

// Needs both a successful call and a non-empty address; in the other cases it does nothing and
// shows no message of its own.
void OpenRosreestrMap(const QString& ACadNum)
{
    QString url;
    if (services::GetRosreestrMapUrl(ACadNum, url) && !url.isEmpty())
        QDesktopServices::openUrl(QUrl(url));
}

} // namespace

void TAppartCardFrm::RosReestrInfoBtnClick()
{
    N1Click();
}

void TAppartCardFrm::N1Click()
{
    services::ShowRosReestrLandData(FullKNum(), RecordID(CDS), 0, 0);
}

void TAppartCardFrm::N7Click()
{
    OpenRosreestrMap(FullKNum());
}

void TAppartCardFrm::MenuItem1Click()
{
    // The number is that of the land plot, but the record ID passed with it is still the object's
    // own.
    services::ShowRosReestrLandData(TextOf(CDS, "Land_FullKNum"), RecordID(CDS), 0, 0);
}

void TAppartCardFrm::MenuItem2Click()
{
    OpenRosreestrMap(TextOf(CDS, "Land_FullKNum"));
}

void TAppartCardFrm::OrmelDocEdit1PropertiesButtonsOptionsChoiceClick()
{
    services::TChooseDocument args;
    args.EditMode = Mode();
    // The document's fields lie in the object's own row, so CDS serves as both owner and master,
    // and the names below are fields of CDS. Outside edit mode Choose is false.
    args.Owner = args.Master = CDS;
    args.Reestr = OrmelProperties().Reestr();
    args.Choose = IsEditMode();
    args.InitID = TekEditDocID;
    args.TypeField = QStringLiteral("DocType");
    args.DateField = QStringLiteral("DDocKNum");
    args.NumberField = QStringLiteral("NDocKNum");
    args.IDField = QStringLiteral("DocsKNum_ID");
    services::ChooseCardDocument(*FCard, args);
}

void TAppartCardFrm::OrmelDocEdit1PropertiesButtonsOptionsDeleteClick()
{
    // The mode is checked here as well, so a delete request on a card that is only viewed changes
    // nothing.
    if (IsEditMode())
        services::ClearDocLink(CDS, QStringLiteral("DocsKNum_ID"), QStringLiteral("NDocKNum"), QStringLiteral("DDocKNum"));
}

void TAppartCardFrm::actBuildExecute()
{
    // SprChoice() is shared by the reference windows. The flag is cleared first so that a choice
    // left from an earlier window is not taken for a new one if the user closes this list without
    // choosing.
    services::SprChoice().Choose = false;
    const bool choose = IsEditMode();
    if (!services::ShowBuildSpis(110, IntOf(CDS, "Build_ID"), choose) || !choose || !services::SprChoice().Choose)
        return;
    SetBuildFromChoice(true);
}

// Takes its input from SprChoice(), so it must run before another window or search overwrites it.
// AWithKoef false stops after the building's fields and address. False is returned for no record,
// an abort or an error; having nothing to copy counts as success.
bool TAppartCardFrm::SetBuildFromChoice(bool AWithKoef)
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return false;
    // A copy, so that a change to the shared choice during the steps below cannot mix the figures
    // of two buildings.
    const services::tSprCommonRecord choice = services::SprChoice();
    // Accepts a decimal comma: " 1250,5 " becomes "1250.5" and then 1250.5. Empty, null or
    // unreadable values give 0.0, which the checks below treat as no value.
    const auto number = [](const Variant& AValue) {
        if (AValue.IsEmptyOrNull())
            return 0.0;
        bool ok = false;
        const double d = AValue.AsString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? d : 0.0;
    };
    const int objID = RecordID(CDS);
    // each step may fail on its own; the user is told which, and what was written before stays
    QString step = QStringLiteral("здание");
    try {
        EnsureEdit(CDS);
        // With no building ID the fields and address are left alone, but the coefficients below
        // are still considered.
        if (choice.ID != 0) {
            const std::pair<const char*, Variant> puts[]
                = {{"Build_ID", Variant(int32_t(choice.ID))}, {"Build_Year", choice.BuildYear}, {"BuildS", choice.TotalS}};
            for (const auto& [name, value] : puts)
                if (db::TField* f = CDS->FindField(QString::fromLatin1(name)))
                    f->SetValue(value);
            // The step text completes the sentence shown on failure, so it must be set before the
            // work it names and stay in a grammatical form that fits between "Не удалось
            // перенести" and "в карточку".
            step = QStringLiteral("адрес здания");
            // The cast gives null when the address page is absent or does not offer this
            // interface, and the address is then skipped. The key passed here is a building's,
            // with true; SetObjLink passes an object's key with false.
            if (auto* adr = dynamic_cast<forms::IOrmelAdrForm*>(DetailForm(QStringLiteral("Adr"))))
                adr->ReplaceWithBuildAdr(choice.ID, true);
        }
        if (!AWithKoef)
            return true;
        const double totalS = number(choice.TotalS), kTerr = number(choice.KTerr);
        // Leaves before the coefficients are fetched or opened when neither figure is positive.
        // With totalS 0 and kTerr 1.2 the work goes on, but only kind 6 can be added.
        if (totalS <= 0 && kTerr <= 0)
            return true;
        step = QStringLiteral("коэффициенты здания");
        db::TDataSet* koef = DetailDataSetOrNew("KoefCDS_", QStringLiteral("Koef"));
        if (!koef)
            throw EOrmelError(QStringLiteral("Нет коэффициентов объекта"));
        if (!koef->Active())
            koef->Open();
        bool has1 = false, has6 = false;
        {
            // The inner block ends the walk before any row is appended. Were it alive longer, its
            // destructor would move the cursor back after the new rows had been posted, and the
            // controls would stay off all that time.
            TRowsWalk walk(*koef);
            for (koef->First(); !koef->Eof(); koef->Next()) {
                const int kind = koef->FieldByName(QStringLiteral("SpKoef_ID")).AsInteger();
                // Kinds already present are never overwritten. If the object has kinds 1 and 3,
                // then has1 is true and has6 false, and only kind 6 may be added.
                has1 = has1 || kind == 1;
                has6 = has6 || kind == 6;
            }
        }
        const auto add = [&](int AKind, double AValue) {
            // The key is obtained before Append, so a failure to get one leaves no half-made row
            // behind.
            const int id = services::GetGenValue(QStringLiteral("Koef"), false);
            if (id == 0)
                throw EOrmelError(QStringLiteral("Ошибка получения нового идентификатора!"));
            koef->Append();
            try {
                koef->FieldByName(QStringLiteral("ID")).SetValue(Variant(int32_t(id)));
                koef->FieldByName(QStringLiteral("Key_ID")).SetValue(Variant(int32_t(objID)));
                koef->FieldByName(QStringLiteral("SpKoef_ID")).SetValue(Variant(int32_t(AKind)));
                koef->FieldByName(QStringLiteral("Val")).SetValue(Variant(AValue));
                koef->Post();
            } catch (...) {
                // An unfinished row is cancelled, or it would stay pending in the data set. The
                // state is checked because the failure may come when no row is being edited any
                // more. The rethrow passes the error to the outer handlers, which report it with
                // the current step.
                if (koef->State() == db::dsInsert || koef->State() == db::dsEdit)
                    koef->Cancel();
                throw;
            }
        };
        if (!has1 && totalS > 0) {
            step = QStringLiteral("площадь здания");
            add(1, totalS);
            EnsureEdit(CDS);
            // Runs after add has posted the row, so the new kind 1 value is among the rows it can
            // draw on. It writes to CDS, hence the repeated EnsureEdit just before. Kind 6 has no
            // such follow-up.
            services::SetFieldFromActualHistory(
                CDS, koef, QStringLiteral("S"), false, Variant(int32_t(1)), QStringLiteral("SpKoef_ID"), QStringLiteral("Val"));
        }
        if (!has6 && kTerr > 0) {
            step = QStringLiteral("коэффициент территориальности здания");
            add(6, kTerr);
        }
        return true;
    } catch (const EAbort&) {
        // This handler stands before the general one so that an abort ends the transfer without an
        // error message.
        return false;
    } catch (const std::exception& e) {
        services::ShowError(QStringLiteral("Не удалось перенести ") + step + QStringLiteral(" в карточку:\r\n") + ErrorText(e));
        return false;
    }
}

// The words are in the genitive to follow "из карточки" in the question SetObjLink asks. Codes 1
// and 21 are the ones actObjExecute tests too, so a new register kind has to be added in both
// places.
QString TAppartCardFrm::MainObjectWord(int AReestr)
{
    return AReestr == 1 ? QStringLiteral("здания")
        : AReestr == 21 ? QStringLiteral("помещения")
                        : QStringLiteral("основного объекта");
}

int TAppartCardFrm::ObjectReestr() const
{
    // the object's own register: the list's row may carry a contract's type beside it
    const int own = IntOf(CDS, "SpReestr_ID");
    // A SpReestr_ID read as 0 counts as not set, and the register of the record is used instead.
    return own != 0 ? own : RecordReestr();
}

void TAppartCardFrm::actObjExecute()
{
    const int R = ObjectReestr();
    const char* item = R == 1 ? "rGBuild" : R == 21 ? "rGAppart" : "rIK";
    services::SprChoice().Choose = false;
    const bool choose = IsEditMode();
    services::ShowAppartSpis(
        services::GetReestrItemByWorkName(QString::fromLatin1(item)), IntOf(CDS, "Obj_ID"), choose, QString(), QString());
    // An ID of 0 must not get through: SetObjLink would read it as a request to take the current
    // AppartCDS record.
    if (choose && services::SprChoice().Choose && services::SprChoice().ID != 0)
        SetObjLink(services::SprChoice().ID, true);
}

// AObjID 0 stands for the current record of AppartCDS. AAsk false copies the main object's data
// without a question.
void TAppartCardFrm::SetObjLink(int AObjID, bool AAsk)
{
    int id = AObjID;
    if (id == 0) {
        id = RecordID(AppartCDS);
        if (id == 0)
            return;
    }
    // Choosing the object that is already linked ends here, so its address and year are not copied
    // again over values changed in the card since.
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || id == IntOf(CDS, "Obj_ID"))
        return;
    try {
        EnsureEdit(CDS);
        // The link is written before the question is asked, so answering "Нет" declines only the
        // copying of data and keeps the new link.
        Put(CDS, "Obj_ID", Variant(int32_t(id)));
        if (AAsk
            && services::AskButtons(QStringLiteral("Перенести данные (адреса, год постройки) из карточки ")
                       + MainObjectWord(ObjectReestr()) + QStringLiteral("?"),
                   -2, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
                != 1)
            return;
        // The search leaves its result in SprChoice(), from where the year is read, so it replaces
        // whatever choice was there. If nothing is found the year stays as it was, but the address
        // step below still runs.
        if (services::FindAppartByCode(QString::number(id), false))
            if (db::TField* year = CDS->FindField(QStringLiteral("Build_Year")))
                year->SetValue(services::SprChoice().BuildYear);
        if (auto* adr = dynamic_cast<forms::IOrmelAdrForm*>(DetailForm(QStringLiteral("Adr"))))
            adr->ReplaceWithBuildAdr(id, false);
    } catch (const EAbort&) {
    } catch (const EOrmelError& e) {
        services::ShowError(QStringLiteral("Не удалось перенести данные основного объекта:\r\n") + e.Message());
    }
}

void TAppartCardFrm::actShowNaznSprExecute()
{
    services::SprChoice().Choose = false;
    // Either of two editors may be in use for this field. isHidden is true only for a widget
    // hidden explicitly, so the answer does not change while the page around it is not on screen.
    ui::TOrmelDBLookupComboBox* editor = NaznDBLEditTree->isHidden() ? NaznDBLEdit : NaznDBLEditTree;
    // Unlike the building categories, the fourth-last flag here is true in every mode; only the
    // target editor depends on edit mode and is null when viewing.
    services::ShowSprK(&services::RefBookDataSet(QStringLiteral("SpNaznCDS")),
        &services::RefBookDataSet(QStringLiteral("_SpNaznKCDS")), QStringLiteral("SpNazn"),
        QStringLiteral("Классификатор типов использований (назначений)"), true, this, IsEditMode() ? editor : nullptr);
}

namespace {

// Describes one book of text templates. Table is also the stem of its data set's name:
// "SpLocation" leads to "SpLocationCDS". Caption is decoded as UTF-8, the other two as Latin-1.
// The pointers are not owned; the callers below pass string literals.
struct TTemplateBook {
    const char* Field;
    const char* Table;
    const char* Caption;
};

} // namespace

static void AppendTemplate(TAppartCardFrm& ACard, ui::TOrmelDBMemo* AMemo, const TTemplateBook& ABook)
{
    const QString table = QString::fromLatin1(ABook.Table);
    services::SprChoice().Choose = false;
    const bool editable = AMemo && !AMemo->ReadOnly() && ACard.IsEditMode();
    // ShowSpr stands first in the condition, so the book opens even when the memo cannot be
    // edited; the later tests only decide whether the choice is used.
    if (!services::ShowSpr(&services::RefBookDataSet(table + QStringLiteral("CDS")), table, QString::fromUtf8(ABook.Caption),
            true, &ACard, nullptr)
        || !editable || !services::SprChoice().Choose)
        return;
    db::TField* f = ACard.CDS ? ACard.CDS->FindField(QString::fromLatin1(ABook.Field)) : nullptr;
    if (!f)
        return;
    EnsureEdit(ACard.CDS);
    QString text = f->IsNull() ? QString() : f->AsString();
    // The template is added after the existing text on a new line: "A" and template "B" give
    // "A\r\nB", while an empty field becomes just "B" with no leading break.
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    f->SetValue(Variant(text + services::SprChoice().Name.AsString()));
    AMemo->setFocus();
    // The inner text editor is looked up and may be absent; the text is already in the field by
    // then, and only the selection is skipped.
    if (auto* inner = AMemo->findChild<QPlainTextEdit*>())
        inner->selectAll();
}

void TAppartCardFrm::actShowLocationSprExecute()
{
    AppendTemplate(*this, LocationDBEdit,
        {"Location", "SpLocation", "Классификатор шаблонов наименований расположения/литер/номеров на плане объектов"});
}

void TAppartCardFrm::actShowNaznPrimSprExecute()
{
    AppendTemplate(*this, NaznPrimDBEdit, {"NaznPrim", "SpNaznPrim", "Справочник шаблонов назначений объектов имущества"});
}

void TAppartCardFrm::actShowOtherInfoSprExecute()
{
    AppendTemplate(*this, OtherInfoDBEdit, {"OtherInfo", "SpOtherInfo", "Классификатор шаблонов доп. информации по объектам"});
}

} // namespace ormel::client::objects

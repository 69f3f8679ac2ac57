/*
 * Shows and edits the documents of a record, and doubles as the window in which a document is
 * chosen for an operation. The card's Init, the chooser's Init and InitNested each fill a
 * TDocsInit and hand it to InitDocs, which sets the mode, opens the rows through ReOpenCDS_ and
 * prepares the grid, the marks and the editors. What is visible follows from FilterArgs,
 * DocsFilter and ApplyFilter, driven by the query kind, the tab and the all-documents box. New
 * rows get their direction in FillNewRow and the requisites that follow from it in
 * DirectionChosen. A choice is returned through the shared services::SprChoice, so a caller reads
 * it after the window was accepted.
 */
#include "client/details/documents/DocForm.h"

#include "client/details/documents/ChooseDocsTemplateForm.h"
#include "client/details/documents/FilesForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "shared/catalogue/DocsKeyKind.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace ormel::client::details {

// The form can be opened in three ways: as a detail of a card, as a separate window for choosing,
// and under the name "Nested" over rows that belong to an owner's set.
ORMEL_REGISTER_DETAIL_FORM(T_DocFrm);
using TChooserInit = bool (T_DocFrm::*)(int, int, int, int, int, bool, bool, int, QString, int, bool, bool, db::TDataSet*,
    db::TDataSet*, db::TDataSet*, db::TDataSet*, bool);
// Init is overloaded for the card and for the chooser. The cast to TChooserInit picks the long
// signature, so a change to the chooser's parameters has to be made in that alias as well.
ORMEL_REGISTER_WINDOW(T_DocFrm, static_cast<TChooserInit>(&T_DocFrm::Init));
ORMEL_REGISTER_WINDOW_ENTRY(T_DocFrm, "Nested", &T_DocFrm::InitNested);

namespace {

using Self = T_DocFrm;
using namespace forms;

// The directions the form knows by number.
constexpr int kInclusion = 1, kExclusion = 2, kBalance = 4, kRegistration = 5, kUse = 6;

// The layout is built once and shared by the windows of this kind. It ties members of the form to
// fields of the row. The constructor connects the buttons and editors named here, so BuildRows has
// to run before those connections, and a member removed here must be removed there too.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Направление"),
                        {Field(ORMEL_MEMBER(DocNaprDBLEdit), "SpDocNapr_ID").List("SpDocNaprCDS").WithStretch(1),
                            Button(ORMEL_MEMBER(DocNaprBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника"))}),
                    Row(QStringLiteral("Tип"),
                        {Field(ORMEL_MEMBER(DocTypeDbLEdit), "SpDocType_ID").List("SpDocTypeCDS").WithStretch(1),
                            Button(ORMEL_MEMBER(DocTypeBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника"))}),
                    Row(QStringLiteral("Источник"),
                        {Field(ORMEL_MEMBER(DocIstDBLEdit), "SpDocIst_ID").List("SpDocIstCDS").WithStretch(1),
                            Button(ORMEL_MEMBER(DocIstBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника"))}),
                    Row(QStringLiteral("Номер"),
                        {Field(ORMEL_MEMBER(NDocDBEdit), "NDoc").WithStretch(1),
                            Field(ORMEL_MEMBER(ItemNumEdit), "ItemNum", QStringLiteral("Номер пункта")),
                            Field(ORMEL_MEMBER(DDocDBEdit), "DDoc", QStringLiteral("Дата")).OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(OutNDBEdit), "OutNDoc", QStringLiteral("Внешний"))}),
                    Panel(ORMEL_MEMBER(RegPanel), TLayout::Horizontal,
                        {Field(ORMEL_MEMBER(NRegDbEdit), "NReg", QStringLiteral("Номер регистрации"))
                                .CaptionAs(ORMEL_MEMBER(NRegLabel))
                                .WithStretch(1),
                            Field(ORMEL_MEMBER(DRegDBEdit), "DReg", QStringLiteral("Дата регистрации"))
                                .CaptionAs(ORMEL_MEMBER(DRegLabel))
                                .OfKind(ui::TValueKind::vkDate)}),
                    Field(ORMEL_MEMBER(NKarDBEdit), "NKar", QStringLiteral("Номер папки")),
                    Row(QStringLiteral("Наим."),
                        {Field(ORMEL_MEMBER(NameDBEdit), "Name").OfKind(ui::TValueKind::vkMemo).WithStretch(1),
                            Button(ORMEL_MEMBER(NameBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника"))}),
                    Row(QStringLiteral("Прим."),
                        {Field(ORMEL_MEMBER(PrimDBEdit), "Prim").OfKind(ui::TValueKind::vkMemo).WithStretch(1),
                            Button(ORMEL_MEMBER(PrimBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника"))}),
                    Row(QStringLiteral("Состояние"),
                        {Field(ORMEL_MEMBER(DocStateDBLEdit), "SpDocState_ID").List("SpDocStateCDS").WithStretch(1),
                            Button(ORMEL_MEMBER(DocStateBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника")),
                            Field(ORMEL_MEMBER(EndDatDbEdit), "EndDat", QStringLiteral("Дата окончания"))
                                .OfKind(ui::TValueKind::vkDate)}),
                }),
        });
    return n;
}

// Accepts a null pointer and a closed set, so the callers below can ask about an owner or a
// documents set that may not be there.
bool HasRows(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// Null, closed or empty set, missing column and NULL value all give an empty string. A comparison
// with "Y" is therefore false in each of these cases.
QString TextOf(const db::TDataSet* ADataSet, const char* AField)
{
    if (!HasRows(ADataSet))
        return {};
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// A column of a direction's row in the directions book.
Variant DirectionValue(int ADirection, const char* AField)
{
    if (ADirection == 0 || !services::HasServices())
        return {};
    return services::SprValue(QStringLiteral("SpDocNapr"), ADirection, QString::fromLatin1(AField));
}

// Finds a direction by its WorkName, ignoring case, so the code does not depend on the number the
// row has in the book. Returns 0 when there are no services, the book is closed, it has no such
// column or no row matches.
int DirectionOfWorkName(const QString& AWorkName)
{
    if (!services::HasServices())
        return 0;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpDocNaprCDS"));
    if (!book.Active() || !book.FindField(QStringLiteral("WorkName")))
        return 0;
    services::TDataSetWalk walk(&book);
    for (book.First(); !book.Eof(); book.Next())
        if (book.FieldByName(QStringLiteral("WorkName")).AsString().compare(AWorkName, Qt::CaseInsensitive) == 0)
            return book.FieldByName(QStringLiteral("ID")).AsInteger();
    return 0;
}

// "1,5 ,7" → "1, 5, 7"
QString NormalList(QString AList)
{
    AList.remove(QLatin1Char(' '));
    return AList.replace(QLatin1Char(','), QStringLiteral(", "));
}

// Takes the first run of digits: "5, 7" gives 5. A list without digits, the empty one included,
// gives 0, which the callers read as no direction.
int FirstNumber(const QString& AList)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch m = digits.match(AList);
    return m.hasMatch() ? m.captured(0).toInt() : 0;
}

} // namespace

// Turns the tab into a condition on the direction. An empty result means that the tab sets no
// condition, which is how the tab of all documents works for each query kind.
QString DocsDirectionFilter(const TDocsFilterArgs& A)
{
    const int k = A.QueryKind;
    if (k == 6 || k == 9) {
        const QString osn = NormalList(A.OsnList), reg = NormalList(A.RegList);
        // An empty list gives no condition instead of "in ()", so a type without configured
        // directions shows its documents unrestricted on that tab.
        auto in = [](const QString& AList) {
            return AList.isEmpty() ? QString() : QStringLiteral("(SpDocNapr_ID in (") + AList + QStringLiteral("))");
        };
        switch (A.Tab) {
        case 0: return in(osn);
        case 1: return in(reg);
        // For register 155 this tab holds the one direction BuildOnZU. Other registers fall
        // through and get the same condition as the tab of the remaining documents.
        case 2:
            if (A.Reestr == 155)
                return QStringLiteral("(SpDocNapr_ID = %1)").arg(A.BuildOnZU);
            [[fallthrough]];
        case 3: {
            if (A.Reestr != 155 && A.Reestr != 154)
                return {};
            // The rest is what the other tabs do not take. With the lists "1,5" and "7" and
            // BuildOnZU 12 the result is: not ((SpDocNapr_ID in (1, 5))) and not (SpDocNapr_ID in
            // (7)) and (SpDocNapr_ID <> 12). An empty list adds no part.
            QStringList parts;
            if (!osn.isEmpty())
                parts << QStringLiteral("not ((SpDocNapr_ID in (") + osn + QStringLiteral(")))");
            if (!reg.isEmpty())
                parts << QStringLiteral("not (SpDocNapr_ID in (") + reg + QStringLiteral("))");
            parts << QStringLiteral("(SpDocNapr_ID <> %1)").arg(A.BuildOnZU);
            return parts.join(QStringLiteral(" and "));
        }
        default: return {};
        }
    }
    if (k == 12) {
        if (A.Tab == 0)
            return QStringLiteral("(SpDocNapr_ID<>%1)").arg(A.Correspondence);
        if (A.Tab == 1)
            return QStringLiteral("(SpDocNapr_ID=%1)").arg(A.Correspondence);
        return {};
    }
    // The first three tabs name their directions and the fourth excludes exactly those five. A
    // direction moved to or added on a named tab has to be changed in the fourth condition too, or
    // its documents show up on two tabs.
    switch (A.Tab) {
    case 0: return QStringLiteral("(SpDocNapr_ID=1 Or SpDocNapr_ID=2)");
    case 1: return QStringLiteral("SpDocNapr_ID=5");
    case 2: return QStringLiteral("(SpDocNapr_ID=4 or SpDocNapr_ID=6)");
    case 3:
        return QStringLiteral(
            "(SpDocNapr_ID<>1 And SpDocNapr_ID<>2 And SpDocNapr_ID<>5 And SpDocNapr_ID<>4 And SpDocNapr_ID<>6)");
    default: return {};
    }
}

// Builds the whole filter: first whose documents are shown, then the tab's direction. For owner 10
// on the registration tab of an ordinary card the key part selects Key_ID 10 and the direction
// part adds SpDocNapr_ID=5.
QString DocsFilter(const TDocsFilterArgs& A)
{
    const bool ownerKnown = !A.OwnerID.IsEmptyOrNull();
    const QString owner = ownerKnown ? QString::number(A.OwnerID.AsInteger()) : QString();
    QString key;
    bool fromAll = false;
    // The all-documents box counts only while it is shown, and it goes before ForKeyID. Query
    // kinds 2 to 4 are narrowed to the owner, its main record and the linked rows; for other kinds
    // the key stays empty and the rows the query returned are left as they are.
    if (A.AllVisible && A.AllChecked) {
        fromAll = true;
        if (A.QueryKind >= 2 && A.QueryKind <= 4 && ownerKnown && !A.MainID.IsEmptyOrNull())
            key = QStringLiteral("((Key_ID=") + owner + QStringLiteral(") or (Key_ID=") + QString::number(A.MainID.AsInteger())
                + QStringLiteral(") or (Linked = 1))");
    } else if (A.ForKeyID != 0)
        key = QStringLiteral("(Key_ID=%1)").arg(A.ForKeyID);
    else if (ownerKnown)
        key = QStringLiteral("(Key_ID=") + owner + QLatin1Char(')');
    // Without a key condition there is no filter at all, and the tab's direction is not added
    // either.
    if (key.isEmpty())
        return {};
    // Matters when ForKeyID differs from the owner: with ForKeyID 7 and owner 10 the rows of key 7
    // are joined by the linked rows of owner 10. The condition of the all-documents box covers
    // linked rows itself and is left alone.
    if (!fromAll && ownerKnown)
        key = QStringLiteral("((") + key + QStringLiteral(") or ((Linked = 1) and (Key_ID = ") + owner + QStringLiteral(")))");
    const QString direction = DocsDirectionFilter(A);
    return direction.isEmpty() ? key : QStringLiteral("(") + key + QStringLiteral(") and ") + direction;
}

// The direction a new document gets on a tab, picked so that the row passes that tab's filter and
// does not vanish when it is posted. For query kind 6 with the main list "5,7" the first tab gives
// 5. Tabs that cover many directions give 0, which leaves the choice to the user.
int DocsDefaultDirection(const TDocsFilterArgs& A)
{
    if (A.QueryKind == 6 || A.QueryKind == 9) {
        if (A.Tab == 0)
            return FirstNumber(A.OsnList);
        if (A.Tab == 1)
            return FirstNumber(A.RegList);
        if (A.Tab == 2 && A.Reestr == 155)
            return A.BuildOnZU;
        return 0;
    }
    if (A.QueryKind == 12)
        return A.Tab == 1 ? A.Correspondence : 0;
    switch (A.Tab) {
    case 0: return kInclusion;
    case 1: return kRegistration;
    case 2: return kBalance;
    default: return 0;
    }
}

namespace {

// The documents' query takes the kind of their card beside its number.
db::TParam& KeyKindParam(db::TParams& AParams)
{
    // The parameter may be missing from a set's list, so it is created on first use; later calls
    // find it and do not add a second one.
    if (db::TParam* p = AParams.FindParam(QStringLiteral("KeyKind")))
        return *p;
    return AParams.CreateParam(TFieldType::ftInteger, QStringLiteral("KeyKind"));
}

} // namespace

// One declaration shared by the windows of this kind, so code that needs a shorter list must work
// on a copy, as InitDocs does. SpDocNapr_ID and Linked are declared as hidden fields and still
// matter: PaintRow looks them up through the grid, and a field without a column reads there as
// empty.
const TTimeSlicedDecl& T_DocFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Docs"),
        .CurrentName = "Tek_DocFrm",
        .DataSetName = "DocCDS_",
        .Generator = QStringLiteral("Docs"),
        .Table = QStringLiteral("Docs"),
        .KindField = QStringLiteral("SpDocNapr_ID"),
        .Caption = QStringLiteral("Документы по объекту"),
        .AddCaption = QStringLiteral("Добавить документ"),
        .DelCaption = QStringLiteral("Удалить документ"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы документов для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Документы"),
            .Columns = {{"Multi_IsOsn", QStringLiteral("Основной"), 6}, {"Multi_IsChoise", QStringLiteral("Выбран"), 6},
                {"DocType", QStringLiteral("Тип"), 14}, {"NDoc", QStringLiteral("Номер"), 10},
                {"DDoc", QStringLiteral("Дата"), 10}, {"DocNapr", QStringLiteral("Направление"), 16},
                {"DocIst", QStringLiteral("Источник"), 12}, {"Name", QStringLiteral("Наименование"), 30},
                {"NReg", QStringLiteral("Номер регистрации/период выполнения оценки"), 12},
                {"DReg", QStringLiteral("Дата регистрации/оценки"), 10}, {"NKar", QStringLiteral("Номер папки"), 8},
                {"EndDat", QStringLiteral("Дата окончания"), 10}, {"DocState", QStringLiteral("Состояние"), 10},
                {"Prim", QStringLiteral("Примечание"), 20}, {"AddUser", QStringLiteral("Доб. пользователем"), 12},
                {"AddDat", QStringLiteral("Дата добавления"), 10}, {"ChangeUser", QStringLiteral("Изм. пользователем"), 12},
                {"ChangeDat", QStringLiteral("Дата изменения"), 10}, {"LinkedName", QStringLiteral("Связь"), 16},
                {"Key_ID", QStringLiteral("Код объекта"), 8}, {"SubjName", QStringLiteral("Субъект"), 16},
                {"HozVed", QStringLiteral("Вид права"), 10}},
            .HiddenFields = {QStringLiteral("OutNDoc"), QStringLiteral("DogNum"), QStringLiteral("DogDat"),
                QStringLiteral("SpDocNapr_ID"), QStringLiteral("Linked")}}};
    return d;
}

// Builds the window without data. The sets, the mode and the register come later through InitDocs,
// so the handlers connected here have to cope with sets that are null or closed.
T_DocFrm::T_DocFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_DocFrm"));
    AdmWithSp = true;
    BuildRows(RowLayout());
    // the tabs by direction above the grid, on a card only
    DocTabControl = new QTabBar(this);
    DocTabControl->setObjectName(QStringLiteral("DocTabControl"));
    // At this point the query kind is not known yet. InitDocs calls the method again once it is,
    // and the tabs are rebuilt if their captions differ.
    SetDocTabs();
    AllCB = new QCheckBox(QStringLiteral("Отображать  все документы\r\n(по договору, всем ДС)"), this);
    AllCB->setObjectName(QStringLiteral("AllCB"));
    auto* root = static_cast<QVBoxLayout*>(layout());
    root->insertWidget(0, DocTabControl);
    if (auto* al = static_cast<QHBoxLayout*>(AddDelPanel->layout()))
        al->addWidget(AllCB);
    CreateEDOPanel();
    ChooseBtn = new QPushButton(QStringLiteral("Выбрать"), BottomPanel);
    ChooseBtn->setObjectName(QStringLiteral("ChooseBtn"));
    QFont bold = ChooseBtn->font();
    bold.setBold(true);
    ChooseBtn->setFont(bold);
    if (auto* bl = static_cast<QHBoxLayout*>(BottomPanel->layout()))
        bl->insertWidget(1, ChooseBtn);
    SaveExitBtn->setVisible(false);
    ExitBtn->setText(QStringLiteral("Закрыть"));
    // the delete of a document asks its own guard first
    QObject::disconnect(DelBtn, nullptr, this, nullptr);
    QObject::connect(DelBtn, &QPushButton::clicked, this, [this] { DocDelBtnClick(); });
    QObject::connect(ChooseBtn, &QPushButton::clicked, this, [this] { ChooseBtnClick(); });
    QObject::connect(AllCB, &QCheckBox::clicked, this, [this] { AllCBClick(); });
    AddFromTemplateBtn = new QPushButton(QStringLiteral("Из шаблона"), AddDelPanel);
    AddFromTemplateBtn->setObjectName(QStringLiteral("AddFromTemplateBtn"));
    AddFromTemplateBtn->setToolTip(QStringLiteral("Добавить из справочника шаблонов документов"));
    if (auto* al = static_cast<QHBoxLayout*>(AddDelPanel->layout()))
        al->insertWidget(1, AddFromTemplateBtn);
    QObject::connect(AddFromTemplateBtn, &QPushButton::clicked, this, [this] { AddFromTemplateBtnClick(); });
    FileBtn = new QToolButton(AddDelPanel);
    FileBtn->setObjectName(QStringLiteral("FileBtn"));
    FileBtn->setText(QStringLiteral(" Файл"));
    FileBtn->setPopupMode(QToolButton::MenuButtonPopup);
    FilesBtnPM = new QMenu(FileBtn);
    FilesBtnPM->setObjectName(QStringLiteral("FilesBtnPM"));
    FileLinkItem = FilesBtnPM->addAction(QStringLiteral("Связать с файлом (изменить связь)"));
    FileOpenItem = FilesBtnPM->addAction(QStringLiteral("Открыть файл"));
    FileUnlinkItem = FilesBtnPM->addAction(QStringLiteral("Удалить связь с файлом"));
    FileBtn->setMenu(FilesBtnPM);
    FileBtn->hide();
    if (auto* al = static_cast<QHBoxLayout*>(AddDelPanel->layout()))
        al->insertWidget(2, FileBtn);
    QObject::connect(FileBtn, &QToolButton::clicked, this, [this] { FileBtnClick(); });
    QObject::connect(FileLinkItem, &QAction::triggered, this, [this] { FileLinkClick(); });
    QObject::connect(FileOpenItem, &QAction::triggered, this, [this] { FileOpenClick(); });
    QObject::connect(FileUnlinkItem, &QAction::triggered, this, [this] { FileUnlinkClick(); });
    // The state of the items is worked out each time the menu opens, because the current row and
    // the mode may have changed. Opening a file is allowed in view mode; linking and unlinking are
    // not.
    QObject::connect(FilesBtnPM, &QMenu::aboutToShow, this, [this] {
        const bool rows = HasRows(CDS_);
        const bool file = IntOf(CDS_, QStringLiteral("Files_ID")) != 0;
        FileLinkItem->setEnabled(!ViewMode() && rows);
        FileOpenItem->setEnabled(file);
        FileUnlinkItem->setEnabled(!ViewMode() && file);
    });
    QObject::connect(DocTabControl, &QTabBar::currentChanged, this, [this](int AIndex) { TabChanged(AIndex); });
    QObject::connect(DocNaprBtn, &QPushButton::clicked, this, [this] { ChooseFromBook(QStringLiteral("SpDocNapr")); });
    QObject::connect(DocTypeBtn, &QPushButton::clicked, this, [this] { ChooseFromBook(QStringLiteral("SpDocType")); });
    QObject::connect(DocIstBtn, &QPushButton::clicked, this, [this] { ChooseFromBook(QStringLiteral("SpDocIst")); });
    QObject::connect(DocStateBtn, &QPushButton::clicked, this, [this] { ChooseFromBook(QStringLiteral("SpDocState")); });
    QObject::connect(NameBtn, &QPushButton::clicked, this, [this] { ChooseFromBook(QStringLiteral("SpDocName")); });
    QObject::connect(PrimBtn, &QPushButton::clicked, this, [this] { ChooseFromBook(QStringLiteral("SpDocPrim")); });
    // the directions list offers only those the user may use here; whole again for the other windows
    DocNaprDBLEdit->SetPopupHooks(
        [this] {
            if (const auto& filter = services::LookupListHooks().SetRightsLookupFilter)
                filter(DocNaprDBLEdit, AdmMainCDS ? AdmMainCDS : CDS, FReestr, FMode, AdmWithSp, QString());
        },
        [this] {
            if (const auto& clear = services::LookupListHooks().ClearLookupFilter)
                clear(DocNaprDBLEdit);
        });
    // a direction the user may not add with is refused by the editor
    DocNaprDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (!AValue.IsEmptyOrNull() && !KindAllowed(AValue.AsInteger(), false)) {
            AValid = false;
            AError.clear();
        }
    };
    QObject::connect(Grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        // While several documents can be marked, a double click changes a mark in one of the two
        // mark columns and does nothing elsewhere, so it cannot close the window halfway through
        // the marking. Any value but Y, NULL included, counts as unmarked and is switched on.
        if (SelfUseMultiDocs && IsMultiDocsMode) {
            const int c = AIndex.column();
            if (c == Grid->Model().ColumnOfField(QStringLiteral("Multi_IsChoise")))
                SetChosen(TextOf(CDS_, "Multi_IsChoise") != QLatin1String("Y"));
            else if (c == Grid->Model().ColumnOfField(QStringLiteral("Multi_IsOsn")))
                SetMain(TextOf(CDS_, "Multi_IsOsn") != QLatin1String("Y"));
            return;
        }
        // Outside that mode a double click does what the choose button does, provided the button
        // is offered.
        if (!ChooseBtn->isHidden() && ChooseBtn->isEnabled())
            ChooseBtnClick();
    });
    // The handler runs while the grid is painting, and an exception must not leave it there, so a
    // failed row simply loses its colours.
    services::SetCustomDrawCell(*Grid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        try {
            PaintRow(AIndex, AOption);
        } catch (const std::exception&) {
            // a row that cannot be read is drawn plain
        }
    });
    // the requisites take their height, the rows the rest
    EditPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    for (ui::TOrmelDataEditor* e : {NameDBEdit, PrimDBEdit})
        e->setMaximumHeight(64);
    resize(860, 640);
}

// The box is read here because it still exists: child widgets are deleted by the base class after
// this body has run.
T_DocFrm::~T_DocFrm()
{
    SaveAllChecked();
}

// Entry for a card. It can be called repeatedly as the card changes, and takes the documents set
// from the card or has the card create it.
void T_DocFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != FDecl.Alias)
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    FAlias = AAlias;
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    if (!card)
        return;
    // A card in mode 4 that is being initialised again is treated as mode 2. Otherwise InitDocs
    // could enter the branch that copies the documents of the old record.
    int mode = card->Mode();
    if (card->InReInit && mode == 4)
        mode = 2;
    if (!CDS_)
        CDS_ = card->DetailDataSet(FAlias);
    if (!CDS_)
        CDS_ = card->CreateDetailDataSet(
            &services::Services().DataSets().DataSet(QStringLiteral("DocCDS_")), FAlias, card, true, true, true, mode, false);
    const Variant key = HasRows(card->CDS) ? card->CDS->FieldByName(QStringLiteral("ID")).Value() : Variant();
    // The same mode, owner set and owner key mean that nothing has changed, so the rows, the tab
    // and the cursor are left as they are. A repeated initialisation of the card goes on
    // regardless.
    if (!card->InReInit && mode == FMode && card->CDS == CDS && key == FOwnerKey)
        return;
    FOwnerKey = key;
    TDocsInit init;
    init.CDS = card->CDS;
    init.Docs = CDS_;
    init.Reestr = card->OrmelProperties().Reestr();
    init.OldDocID = card->OldCDSID;
    init.EditMode = mode;
    // Passing the current tab back keeps the user on it when the card moves to another record.
    init.DocTabNum = DocTabNum;
    init.InitCardFrm = card;
    if (const Variant d = card->Value(QStringLiteral("DefaultSpDocNaprID")); !d.IsEmptyOrNull())
        init.SpDocNapr_ID = d.AsInteger();
    // InitDocs hides the bottom panel by this flag, so it has to be set before the call. The other
    // two entries do the same.
    InFormDisplay = IsEmbedded();
    InitDocs(init);
}

// Entry for choosing a document. EditMode is the editing mode, while Mode is the number of the
// tab. False means that the owner or the documents set is missing; true says that the window is
// ready, not that something was chosen.
bool T_DocFrm::Init(int Reestr, int, int EditMode, int Mode, int InitID, bool ForChoose, bool AutoSave, int Direction,
    QString IDField, int ForKeyID, bool AllowSeveral, bool AsCard, db::TDataSet* Owner, db::TDataSet* Docs, db::TDataSet* Links,
    db::TDataSet* Master, bool DisableActualizationObj)
{
    if (!Owner || !Docs)
        return false;
    TDocsInit init;
    init.CDS = Owner;
    init.Docs = Docs;
    init.Reestr = Reestr;
    init.EditMode = EditMode;
    init.DocTabNum = Mode;
    init.InitID = InitID;
    init.ForChoose = ForChoose;
    init.AutoSave = AutoSave;
    init.SpDocNapr_ID = Direction;
    init.LinkCDS = Links;
    init.MasterCDS = Master;
    init.DocIDField = IDField;
    init.ForKeyID = ForKeyID;
    init.AllowUseMultiDocs = AllowSeveral;
    init.AsCard = AsCard;
    init.DisableActualizationObj = DisableActualizationObj;
    InFormDisplay = false;
    InitDocs(init);
    return true;
}

// Entry for rows that already belong to the owner's set. RowsOfOwner makes InitDocs treat the set
// as nested, so it is opened as it is, without parameters for the owner.
bool T_DocFrm::InitNested(int Reestr, int EditMode, db::TDataSet* Owner, db::TDataSet* Docs)
{
    if (!Owner || !Docs)
        return false;
    TDocsInit init;
    init.CDS = Owner;
    init.Docs = Docs;
    init.Reestr = Reestr;
    init.EditMode = EditMode;
    init.RowsOfOwner = true;
    InFormDisplay = true;
    InitDocs(init);
    return true;
}

// Common part of the three entries. The order matters: the query kind decides the tabs and the
// kind of key, the all-documents box has to be ready before the rows are opened and filtered, and
// the copying and marking need the open rows.
void T_DocFrm::InitDocs(const TDocsInit& A)
{
    InitCardFrm = A.InitCardFrm;
    CardForm = A.InitCardFrm;
    AsCard = A.AsCard;
    DisableActualizationObj = A.DisableActualizationObj;
    DocTabControl->setVisible(InitCardFrm != nullptr && !AsCard);
    cxGrid->setVisible(!AsCard);
    CDS = A.CDS;
    CDS_ = A.Docs;
    // Nested means either that the caller said so or that the set has a master. Such rows are
    // neither queried by the owner's number nor copied from an old record here.
    CDS_IsNested = A.RowsOfOwner || services::GetMasterDataSet(CDS_) != nullptr;
    MasterCDS = services::GetMasterDataSet(CDS_);
    AdmMainCDS = CDS;
    // A link set alone switches on the marking of rows. Whether the user may mark several
    // documents himself also depends on the caller and on the constant UseMultiDocs being Y.
    IsMultiDocsMode = A.LinkCDS != nullptr;
    SelfUseMultiDocs = A.AllowUseMultiDocs && services::HasServices()
        && services::ReadConstValue(QStringLiteral("UseMultiDocs"), QStringLiteral("N"), true) == QLatin1String("Y");
    DocTabNum = A.DocTabNum;
    AutoSave = A.AutoSave;
    DocIDField = A.DocIDField;
    ForKeyID = A.ForKeyID;
    LinkCDS = A.LinkCDS;
    ChoiceMasterCDS = A.MasterCDS;
    DocsCDS = CDS_;
    FReestr = A.Reestr;
    OrmelProperties().SetReestr(FReestr);
    SysQueryID = services::HasServices() ? services::GetReestrQueryNameID(FReestr) : 0;
    // a land contract that is no tax potential keeps its documents in one list
    if (SysQueryID == 8 && InitCardFrm) {
        DocTabControl->setVisible(false);
        DocTabNum = 4;
    }
    SetDocTabs();
    if (AdmTable.isEmpty())
        AdmTable = FDecl.Table;
    // Mode 7 is handled as view mode 1. A missing right also lowers the mode to 1, except for
    // query kinds 11 and 13, where this check is not made.
    int mode = A.EditMode == 7 ? 1 : A.EditMode;
    if (mode != 1 && SysQueryID != 11 && SysQueryID != 13
        && !services::CheckUserRights(CDS, FReestr, mode, AdmTable, -1, true, AdmWithSp, false))
        mode = 1;
    FMode = mode;
    OrmelProperties().Mode = mode;
    DS->SetDataSet(CDS_);
    // the choose button: shown for a choice, enabled also for a document to show
    ChooseBtn->setVisible(A.ForChoose);
    FChooseTag = A.ForChoose || A.InitID != 0 ? 1 : 0;
    ChooseBtn->setEnabled(FChooseTag == 1);
    if (FChooseTag == 1 && !AsCard && height() < 400)
        resize(width(), 400);
    if (AsCard)
        setWindowTitle(QStringLiteral("Реквизиты документа-основания"));
    else if (A.ForChoose)
        setWindowTitle(QStringLiteral("Внесите/выберите документ") + (SelfUseMultiDocs ? QStringLiteral("ы") : QString())
            + QStringLiteral(" на выполнение операции"));
    else
        setWindowTitle(QStringLiteral("Документы по объекту учета"));
    // Event handling stays off while the rows are opened, copied and marked. It is switched on
    // again at the end, and the handler below does so when one of those steps throws.
    FIsEvent = false;
    {
        TQuiet quiet(CDS_);
        // the all-documents box
        bool allVisible = CDS && CDS->FindField(QStringLiteral("Parent_ID")) != nullptr;
        const int k = SysQueryID;
        if ((FReestr == 176 || FReestr == 177) && !(k == 2 || k == 3 || k == 5 || k == 8))
            allVisible = false;
        if (k == 6 || k == 9 || CDS_IsNested)
            allVisible = false;
        if (A.ForChoose && k >= 2 && k <= 4)
            allVisible = false;
        if ((k == 2 || k == 3) && CDS && CDS->FindField(QStringLiteral("Parent_ID"))) {
            AllCB->setText(QStringLiteral("Отображать документы основного объекта (серым)"));
            if (HasRows(CDS) && CDS->FieldByName(QStringLiteral("Parent_ID")).IsNull())
                allVisible = false;
        }
        AllCB->setVisible(allVisible);
        {
            const QSignalBlocker block(AllCB);
            // In DocsFilter a ticked box goes before ForKeyID. A window opened for one key
            // therefore starts with the box off, whatever the saved setting says.
            AllCB->setChecked(ForKeyID == 0 && AllSavedChecked());
        }
        try {
            ReOpenCDS_(false);
            // A requested document that is not among the rows gives a warning, and the window goes
            // on from the first row.
            if (A.InitID != 0 && CDS_->Active() && !CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(A.InitID)))) {
                ui::ShowWarningMsg(QStringLiteral("Документ не найден!"));
                CDS_->First();
            }
            // a working copy may lack the window's own columns
            forms::TListDecl grid = FDecl.Grid;
            std::erase_if(grid.Columns, [this](const forms::TListColumn& c) { return !CDS_->FindField(QLatin1String(c.Field)); });
            forms::ApplyListDecl(grid, *Grid, *CDS_);
            // In mode 4 documents are copied into an empty set only. If rows are there already the
            // mode becomes 3 at once, so opening the window again does not duplicate them.
            if (FMode == 4 && CDS_->Active() && !CDS_->IsEmpty())
                FMode = 3;
            if (FMode == 4 && !CDS_IsNested && A.OldDocID != 0)
                CopyDocsOf(A.OldDocID);
            if (IsMultiDocsMode)
                SetMarks();
        } catch (...) {
            FIsEvent = true;
            throw;
        }
        // The mark columns make sense only while the user may mark several documents; in the other
        // windows they are taken out of the grid's offer.
        for (const char* f : {"Multi_IsOsn", "Multi_IsChoise"}) {
            const int c = Grid->Model().ColumnOfField(QString::fromLatin1(f));
            if (c >= 0)
                ui::SetColumnAvailable(*Grid, c, SelfUseMultiDocs && IsMultiDocsMode, SelfUseMultiDocs && IsMultiDocsMode);
        }
        for (const char* f : {"SubjName", "HozVed"}) {
            const int c = Grid->Model().ColumnOfField(QString::fromLatin1(f));
            if (c >= 0)
                ui::SetColumnAvailable(*Grid, c, k == 2 || k == 3, false);
        }
    }
    // Mode 4 has served its purpose once the copying is over. From here on the window and its
    // properties work in mode 3.
    if (FMode == 4)
        FMode = 3;
    OrmelProperties().Mode = FMode;
    // The window of a single document needs a row to show, so an empty set gets one at once.
    // Adding can end without a new row, hence the test before Post.
    if (AsCard && CDS_->Active() && CDS_->IsEmpty()) {
        AddBtnClick();
        if (InEdit(CDS_)) {
            TQuiet quiet(CDS_);
            FIsEvent = false;
            CDS_->Post();
        }
        CanEdit(true);
    } else
        CanEdit(false);
    FIsEvent = true;
    SpDocNapr_ID = A.SpDocNapr_ID;
    AddDelPanel->setVisible(!AsCard);
    BottomPanel->setVisible(!InFormDisplay);
    EditPanel->setVisible(true);
    FindFilesCDS();
    // The save point is taken after the copying and the first row, so those belong to the state
    // the window starts from.
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
        CDSPoint = c->SavePoint();
    if (Grid->DataSet() != CDS_)
        Grid->SetDataSet(CDS_);
    Grid->horizontalScrollBar()->setValue(0);
}

void T_DocFrm::FindFilesCDS()
{
    // the card's own files, made as the card's files detail when the card has none yet
    FilesCDS = nullptr;
    // Only a window inside a card with a current record has files of its own. In the chooser and
    // over nested rows FilesCDS stays null and the file button is hidden.
    if (InitCardFrm && HasRows(CDS) && !AsCard) {
        FilesCDS = InitCardFrm->DetailDataSet(QStringLiteral("Files"));
        if (!FilesCDS && services::HasServices()) {
            // The same replacement of mode 4 by 2 as in the card's Init, so both details of a card
            // being initialised again are created in the same mode.
            const int mode = InitCardFrm->Mode() == 4 && InitCardFrm->InReInit ? 2 : InitCardFrm->Mode();
            FilesCDS = InitCardFrm->CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("FilesCDS_")),
                QStringLiteral("Files"), InitCardFrm, true, true, true, mode, false);
        }
        if (FilesCDS && !FilesCDS->Active())
            services::OpenDataSetWithParam(
                FilesCDS, CDS->FieldByName(QStringLiteral("ID")).Value(), QStringLiteral("Key_ID"), true);
    }
    FileBtn->setVisible(FilesCDS != nullptr);
}

// The files window is made on first use and kept as a child of this form. It is initialised on
// each call, since the mode, the owner and the files set may have changed in between.
T_FilesFrm& T_DocFrm::FilesForm()
{
    if (!FilesFrm)
        FilesFrm = new T_FilesFrm(this);
    FilesFrm->InitOwnWindow(FMode, FReestr, CDS, FilesCDS);
    return *FilesFrm;
}

// The button's main part follows the row: a linked file is opened, and a row without one goes to
// linking, except in view mode where nothing happens.
void T_DocFrm::FileBtnClick()
{
    if (!HasRows(CDS_))
        return;
    if (IntOf(CDS_, QStringLiteral("Files_ID")) == 0) {
        if (!ViewMode())
            FileLinkClick();
    } else
        FileOpenClick();
}

void T_DocFrm::FileLinkClick()
{
    if (ViewMode() || !HasRows(CDS_) || !FilesCDS)
        return;
    const int current = IntOf(CDS_, QStringLiteral("Files_ID"));
    T_FilesFrm& files = FilesForm();
    // Cancelling, selecting nothing or selecting the file already linked leaves the row untouched,
    // so no change is recorded for it.
    if (!files.ShowForChoice(current, true) || files.SelectedID == 0 || files.SelectedID == current)
        return;
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("Files_ID")).SetAsInteger(files.SelectedID);
    CDS_->Post();
}

// Opening needs no editing rights, so the mode is not tested here. The files set is searched first
// and the stored record is used when the file is not in it.
void T_DocFrm::FileOpenClick()
{
    const int id = IntOf(CDS_, QStringLiteral("Files_ID"));
    if (id == 0)
        return;
    // the owner's own file may not be stored yet: the files window has it
    if (FilesCDS && FilesCDS->Active() && FilesCDS->Locate(QStringLiteral("ID"), Variant(int32_t(id))))
        FilesForm().OpenFileByID(id);
    else
        services::OpenFileRecord(id);
}

// Clears the reference in the document only. The record of the file stays in the files set.
void T_DocFrm::FileUnlinkClick()
{
    if (ViewMode() || IntOf(CDS_, QStringLiteral("Files_ID")) == 0)
        return;
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("Files_ID")).Clear();
    CDS_->Post();
}

// Opens the rows for the current owner and applies the filter. AReOpen asks for a new query even
// if the set is already open with the same values.
void T_DocFrm::ReOpenCDS_(bool AReOpen)
{
    if (!CDS_)
        return;
    if (CDS_IsNested) {
        if (!CDS_->Active())
            CDS_->Open();
    } else {
        auto* c = dynamic_cast<db::TClientDataSet*>(CDS_);
        // The query decides which number it takes. With a Main_ID parameter the whole group is
        // loaded: for an owner with ID 20 and Main_ID 7 the value is 7, and DocsFilter then
        // narrows the rows to Key_ID 20 unless the all-documents box widens them. An owner without
        // a Main_ID is asked for by its ID.
        const bool hasMainParam = c && c->Params().FindParam(QStringLiteral("Main_ID"));
        const QString param = hasMainParam ? QStringLiteral("Main_ID") : QStringLiteral("ID");
        Variant value;
        if (HasRows(CDS)) {
            if (hasMainParam && CDS->FindField(QStringLiteral("Main_ID"))
                && !CDS->FieldByName(QStringLiteral("Main_ID")).IsNull())
                value = CDS->FieldByName(QStringLiteral("Main_ID")).Value();
            else
                value = CDS->FieldByName(QStringLiteral("ID")).Value();
        }
        // Without a current owner the query gets the number 0 instead of a NULL parameter.
        if (value.IsEmptyOrNull())
            value = Variant(int32_t(0));
        // the owner's number names its documents only together with the kind of card it is
        bool reOpen = AReOpen;
        if (c) {
            const Variant kind {int32_t(KeyKind())};
            db::TParam& p = KeyKindParam(c->Params());
            // The old value has to be compared before the new one is written, or the difference
            // would be lost. An open set is then queried again even when the owner's number is the
            // same, since equal numbers may belong to cards of different kinds.
            reOpen = reOpen || (c->Active() && !(p.Value() == kind));
            p.SetValue(kind);
        }
        services::OpenDataSetWithParam(CDS_, value, param, reOpen);
    }
    ApplyFilter();
}

// Reads the rows again only when the set has no unsaved changes, because a new query would replace
// them.
void T_DocFrm::RefreshCDS_()
{
    auto* c = dynamic_cast<db::TClientDataSet*>(CDS_);
    if (c && c->Active() && c->ChangeCount() == 0)
        ReOpenCDS_(true);
}

TDocsFilterArgs T_DocFrm::FilterArgs() const
{
    TDocsFilterArgs a;
    a.QueryKind = SysQueryID;
    // Without a card the tab bar is hidden, and tab 4 stands for no condition on the direction.
    a.Tab = InitCardFrm ? DocTabNum : 4;
    a.Reestr = FReestr;
    // isHidden() tells whether the box itself was hidden. isVisible() would also be false while
    // the window is not on the screen yet, and the first filter is applied at that very moment.
    a.AllVisible = !AllCB->isHidden();
    a.AllChecked = AllCB->isChecked();
    a.ForKeyID = ForKeyID;
    if (HasRows(CDS)) {
        a.OwnerID = CDS->FieldByName(QStringLiteral("ID")).Value();
        if (db::TField* m = CDS->FindField(QStringLiteral("Main_ID")))
            a.MainID = m->Value();
    }
    // The lists of directions belong to the contract type, whose row is found by the register
    // number. Without services SysQueryID is 0, so these lookups are not reached then.
    if (SysQueryID == 6 || SysQueryID == 9) {
        const QString book = SysQueryID == 6 ? QStringLiteral("SpArDogType") : QStringLiteral("SpLArDogType");
        a.OsnList = services::SprValue(book, FReestr, QStringLiteral("DocsOsnNaprIDList")).AsString();
        a.RegList = services::SprValue(book, FReestr, QStringLiteral("DocsRegNaprIDList")).AsString();
        a.BuildOnZU = DirectionOfWorkName(QStringLiteral("DocsBuildOnZU"));
    }
    if (SysQueryID == 12)
        a.Correspondence = DirectionOfWorkName(QStringLiteral("Correspondence"));
    return a;
}

void T_DocFrm::ApplyFilter()
{
    if (!CDS_ || !CDS_->Active())
        return;
    try {
        const QString filter = DocsFilter(FilterArgs());
        TQuiet quiet(CDS_);
        // An empty filter is switched off and its text cleared, so an old condition cannot come
        // back when filtering is turned on again. A text that has not changed is not assigned a
        // second time.
        if (filter.isEmpty()) {
            CDS_->SetFiltered(false);
            CDS_->SetFilter(QString());
        } else {
            if (CDS_->Filter() != filter)
                CDS_->SetFilter(filter);
            CDS_->SetFiltered(true);
        }
    } catch (const std::exception&) {
        // a filter the dataset cannot take shows every row
    }
}

// The setting is kept per register. When nothing is saved the box starts off for query kinds 2 to
// 4 and on for the others.
bool T_DocFrm::AllSavedChecked() const
{
    const bool byDefault = !(SysQueryID >= 2 && SysQueryID <= 4);
    if (!services::HasServices() || GlobalInfo().Files.OrmelIni.isEmpty())
        return byDefault;
    const QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    return ini.value(QStringLiteral("Docs/AllCBChecked_%1").arg(FReestr), byDefault ? 1 : 0).toInt() == 1;
}

void T_DocFrm::SaveAllChecked() const
{
    // A hidden box does not express the user's wish, so its state is not saved. Register 0 means
    // that the window was not initialised.
    if (FReestr == 0 || AllCB->isHidden() || GlobalInfo().Files.OrmelIni.isEmpty())
        return;
    QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    const QString key = QStringLiteral("Docs/AllCBChecked_%1").arg(FReestr);
    const int checked = AllCB->isChecked() ? 1 : 0;
    // every card's close wrote the whole file again, mostly with the value it already held
    if (ini.contains(key) && ini.value(key).toInt() == checked)
        return;
    ini.setValue(key, checked);
}

// The filter may change the current row, so the editors are brought up to date after it.
void T_DocFrm::AllCBClick()
{
    ApplyFilter();
    SaveAllChecked();
    CanEdit(false);
}

void T_DocFrm::SetDocTabs()
{
    // a queue card keeps its main documents apart from the correspondence
    // a land tax potential sorts its documents by what they found: title, registration, the buildings on the
    // plot and the rest
    const std::vector<const char*> tabs = SysQueryID == 12 ? std::vector<const char*> {"Основные", "Переписка", "ВСЕ"}
        : SysQueryID == 9                                  ? std::vector<const char*> {"Правоустанавливающие", "Правоудостоверяющие", "На ОКС", "Прочие", "ВСЕ"}
                          : std::vector<const char*> {"Вкл./Искл.", "Прав. док", "Пользование", "Другие", "ВСЕ"};
    // Removing and adding tabs makes the bar report a change of the current tab. The flag keeps
    // TabChanged from posting a row or moving DocTabNum because of it.
    FInTabChange = true;
    bool same = DocTabControl->count() == int(tabs.size());
    for (int i = 0; same && i < int(tabs.size()); ++i)
        same = DocTabControl->tabText(i) == QString::fromUtf8(tabs[size_t(i)]);
    if (!same) {
        while (DocTabControl->count() > 0)
            DocTabControl->removeTab(0);
        for (const char* t : tabs)
            DocTabControl->addTab(QString::fromUtf8(t));
    }
    // The number can come from a card with more tabs: 4 on a queue card with three tabs becomes 2,
    // which is again the tab of all documents.
    DocTabNum = std::clamp(DocTabNum, 0, int(tabs.size()) - 1);
    DocTabControl->setCurrentIndex(DocTabNum);
    FInTabChange = false;
}

// The row being edited is posted under the old tab first. DocTabNum changes only after that has
// succeeded, so a failed Post leaves the number, the bar and the filter in agreement.
void T_DocFrm::TabChanged(int AIndex)
{
    if (FInTabChange || AIndex == DocTabNum)
        return;
    // a row that cannot be posted keeps the old tab
    try {
        if (InEdit(CDS_))
            CDS_->Post();
    } catch (...) {
        FInTabChange = true;
        DocTabControl->setCurrentIndex(DocTabNum);
        FInTabChange = false;
        throw;
    }
    DocTabNum = AIndex;
    ApplyFilter();
    CanEdit(false);
}

// Copies the documents of the record a new one was made from. The source is read through a
// separate clone of the set, so CDS_ receives rows without being opened for another owner.
void T_DocFrm::CopyDocsOf(int AOldID)
{
    try {
        auto old = std::make_unique<TOrmelClientDataSet>();
        if (!services::CloneClientDataSet(
                2, &services::Services().DataSets().ClientDataSet(QStringLiteral("DocCDS_")), old.get(), false, false))
            return;
        KeyKindParam(old->Params()).SetValue(Variant(int32_t(KeyKind())));
        services::OpenDataSetWithParam(old.get(), Variant(int32_t(AOldID)), QStringLiteral("Main_ID"), true);
        const Variant key = OwnerKey();
        for (old->First(); !old->Eof(); old->Next()) {
            // The query brings the whole group of the old record. Only its own documents are
            // taken: rows of other records, linked rows and directions the user may not add with
            // are passed over.
            if (IntOf(old.get(), QStringLiteral("Key_ID")) != AOldID || IntOf(old.get(), QStringLiteral("Linked")) != 0
                || !KindAllowed(IntOf(old.get(), QStringLiteral("SpDocNapr_ID")), false))
                continue;
            const int id = services::GetGenValue(FDecl.Generator, true);
            // Without a number from the generator the copying is given up as a whole: the open row
            // is cancelled and the updates not yet saved are dropped, so no partial set of copies
            // remains.
            if (id == 0) {
                if (InEdit(CDS_))
                    CDS_->Cancel();
                if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
                    c->CancelUpdates();
                return;
            }
            CDS_->Append();
            CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
            CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(key);
            // Where the set has the column, the copy remembers the number of the document it was
            // made from.
            if (db::TField* o = CDS_->FindField(QStringLiteral("Old_ID")))
                o->SetValue(old->FieldByName(QStringLiteral("ID")).Value());
            // the file stays with the document it was attached to
            services::CopyRecordFields(old.get(), CDS_, false, true, false, false, QStringLiteral("FILES_ID"));
            CDS_->Post();
        }
        CDS_->First();
    } catch (const std::exception& e) {
        // An error is reported and not passed on, so the window still opens. The row in progress
        // is cancelled, while the copies posted before it stay.
        if (InEdit(CDS_))
            CDS_->Cancel();
        ui::ShowErrorMsg(FDecl.CopyError + QString::fromUtf8(e.what()));
    }
}

// Adds one document for each template the user marks in the chooser.
void T_DocFrm::AddFromTemplateBtnClick()
{
    if (!HasRows(CDS) || !CDS_ || !CDS_->Active() || ViewMode())
        return;
    // Posting first puts the document being edited among those the chooser compares with its
    // templates, and leaves the set free for new rows.
    if (InEdit(CDS_))
        CDS_->Post();
    T_ChooseDocsTemplateFrm chooser(this);
    if (!chooser.Init(CDS, CDS_, FReestr, FMode, true))
        return;
    db::TDataSet& templates = chooser.TemplateCDS();
    {
        services::TDataSetWalk walk(&templates);
        TQuiet quiet(CDS_);
        const Variant key = OwnerKey();
        for (templates.First(); !templates.Eof(); templates.Next()) {
            if (IntOf(&templates, QStringLiteral("ForChoose")) != 1)
                continue;
            const int id = services::GetGenValue(FDecl.Generator, true);
            // No number ends the adding, but the documents already made from earlier templates
            // remain.
            if (id == 0)
                break;
            try {
                CDS_->Append();
                CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
                CDS_->FieldByName(FDecl.KeyField).SetValue(key);
                if (db::TField* k = CDS_->FindField(QStringLiteral("KeyKind")))
                    k->SetAsInteger(KeyKind());
                // the template's requisites, its file and outside links among them
                services::CopyRecordFields(
                    &templates, CDS_, false, false, false, false, QStringLiteral("ISEXISTS,FORCHOOSE,LASTACCESS"));
                // The template's ID is what later marks the template as used and makes ValueLocked
                // protect the requisites. TCanEdit is filled from the template as well, so the
                // lock is right at once, without reading the rows again.
                CDS_->FieldByName(QStringLiteral("SpDocsTemplate_ID"))
                    .SetValue(templates.FieldByName(QStringLiteral("ID")).Value());
                if (db::TField* t = CDS_->FindField(QStringLiteral("TCanEdit")))
                    t->SetValue(templates.FieldByName(QStringLiteral("CanDocsEdit")).Value());
                CDS_->Post();
            } catch (...) {
                // The half-filled row is cancelled before the error goes on, so the set is not
                // left in insert state.
                if (InEdit(CDS_))
                    CDS_->Cancel();
                throw;
            }
        }
    }
    CanEdit(false);
}

// Writes one mark in the current row. With logging off the mark does not add to ChangeCount, so
// marking alone causes no saving and no question on closing. Logging and event handling are put
// back on both ways out; a new early exit has to do the same.
void T_DocFrm::MarkRow(const char* AField, bool AOn)
{
    auto* c = dynamic_cast<db::TClientDataSet*>(CDS_);
    const bool logging = c && c->LogChanges();
    // the marks are the window's, not changes of the documents
    if (c)
        c->SetLogChanges(false);
    const bool wasEvent = FIsEvent;
    FIsEvent = false;
    try {
        if (!InEdit(CDS_))
            CDS_->Edit();
        CDS_->FieldByName(QString::fromLatin1(AField)).SetAsString(AOn ? QStringLiteral("Y") : QStringLiteral("N"));
        CDS_->Post();
    } catch (...) {
        if (InEdit(CDS_))
            CDS_->Cancel();
        if (c)
            c->SetLogChanges(logging);
        FIsEvent = wasEvent;
        throw;
    }
    if (c)
        c->SetLogChanges(logging);
    FIsEvent = wasEvent;
}

// Sets the marks from what is stored: a document with a link row is chosen, and the one the master
// refers to is also the main one. With links to 11 and 14 and basis 14, row 11 gets Y and N, row
// 14 gets Y and Y, and other rows get N and N.
void T_DocFrm::SetMarks()
{
    if (!LinkCDS || !HasRows(CDS_))
        return;
    if (!LinkCDS->Active())
        LinkCDS->Open();
    const int basis = IntOf(ChoiceMasterCDS, DocIDField);
    services::TDataSetWalk walk(CDS_);
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
        const Variant id = CDS_->FieldByName(QStringLiteral("ID")).Value();
        services::TDataSetWalk linkWalk(LinkCDS);
        const bool chosen = LinkCDS->Locate(QStringLiteral("Docs_ID"), id);
        MarkRow("Multi_IsChoise", chosen);
        MarkRow("Multi_IsOsn", chosen && basis != 0 && id.AsInteger() == basis);
    }
}

// A main document has to be a chosen one, so taking the choice off also takes off the main mark.
void T_DocFrm::SetChosen(bool AOn)
{
    if (!HasRows(CDS_))
        return;
    MarkRow("Multi_IsChoise", AOn);
    if (!AOn && TextOf(CDS_, "Multi_IsOsn") == QLatin1String("Y"))
        MarkRow("Multi_IsOsn", false);
}

// Making a document the main one also chooses it and removes the main mark from the other rows, so
// at most one of them has it. The other rows stay chosen.
void T_DocFrm::SetMain(bool AOn)
{
    if (!HasRows(CDS_))
        return;
    MarkRow("Multi_IsOsn", AOn);
    if (!AOn)
        return;
    MarkRow("Multi_IsChoise", true);
    // The ID is kept because the walk below moves the current row.
    const Variant current = CDS_->FieldByName(QStringLiteral("ID")).Value();
    services::TDataSetWalk walk(CDS_);
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        if (!(CDS_->FieldByName(QStringLiteral("ID")).Value() == current) && TextOf(CDS_, "Multi_IsOsn") == QLatin1String("Y"))
            MarkRow("Multi_IsOsn", false);
}

// Checks and completes the marks, fills the shared choice, saves if asked to, and closes the
// window. False means that the window stays open.
bool T_DocFrm::ChooseBtnClick()
{
    if (ChooseBtn->isHidden() || !ChooseBtn->isEnabled())
        return false;
    services::tSprCommonRecord& choice = services::SprChoice();
    // In the window of a single document the time of access is written on confirming, so the row
    // counts as changed even when the user altered nothing.
    if (AsCard && HasRows(CDS_)) {
        if (!InEdit(CDS_))
            CDS_->Edit();
        CDS_->FieldByName(QStringLiteral("LastAccess")).SetValue(Variant(TDateTime::Now()));
    }
    // The row has to be posted before the marks are written, since MarkRow posts with the change
    // log off and an edit still open would go unrecorded.
    if (InEdit(CDS_))
        CDS_->Post();
    if (IsMultiDocsMode && HasRows(CDS_)) {
        if (!SelfUseMultiDocs) {
            // the current row is the one chosen
            const Variant current = CDS_->FieldByName(QStringLiteral("ID")).Value();
            {
                services::TDataSetWalk walk(CDS_);
                for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
                    const bool me = CDS_->FieldByName(QStringLiteral("ID")).Value() == current;
                    MarkRow("Multi_IsChoise", me);
                    MarkRow("Multi_IsOsn", me);
                }
            }
        } else {
            int chosen = 0, main = 0, lastChosen = 0;
            {
                services::TDataSetWalk walk(CDS_);
                for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
                    if (TextOf(CDS_, "Multi_IsChoise") == QLatin1String("Y")) {
                        ++chosen;
                        lastChosen = IntOf(CDS_, QStringLiteral("ID"));
                    }
                    if (TextOf(CDS_, "Multi_IsOsn") == QLatin1String("Y"))
                        ++main;
                }
            }
            if (chosen == 0 && main == 0) {
                // The first button marks the current document as the main one. The second goes on
                // with nothing marked, and the choice then carries ID 0. Any other answer keeps
                // the window open.
                const int answer = ui::MessageDlgButtons(QStringLiteral("Не выбран ни один документ!\r\nВыбрать текущий?"),
                    ui::miInformation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 2);
                if (answer == 1)
                    SetMain(true);
                else if (answer != 2)
                    return false;
            } else if (chosen == 1 && main == 0) {
                services::TDataSetWalk walk(CDS_);
                if (CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(lastChosen))))
                    MarkRow("Multi_IsOsn", true);
            } else if (chosen > 1 && main == 0) {
                ui::ShowErrorMsg(QStringLiteral("Не выбран основной документ!"));
                return false;
            } else if (main > 1) {
                ui::ShowErrorMsg(QStringLiteral("Выбрано более одного документа в качестве основного!"));
                return false;
            }
        }
    }
    if (HasRows(CDS_)) {
        // The choice record is a general one: NKar carries the document's number, Other its date
        // and Other1 the name of its type.
        choice.Choose = true;
        choice.ID = IntOf(CDS_, QStringLiteral("ID"));
        choice.NKar = CDS_->FieldByName(QStringLiteral("NDoc")).Value();
        choice.Other = CDS_->FieldByName(QStringLiteral("DDoc")).Value();
        choice.Other1 = CDS_->FieldByName(QStringLiteral("DocType")).Value();
        if (IsMultiDocsMode && SelfUseMultiDocs) {
            // the main row is the choice, wherever the cursor is
            services::TDataSetWalk walk(CDS_);
            // The values of the current row are cleared first, so that without a main document the
            // caller gets no number or date of a row that was not chosen.
            choice.ID = 0;
            choice.NKar = choice.Other = choice.Other1 = Variant::Null();
            for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
                if (TextOf(CDS_, "Multi_IsOsn") == QLatin1String("Y")) {
                    choice.ID = IntOf(CDS_, QStringLiteral("ID"));
                    choice.NKar = CDS_->FieldByName(QStringLiteral("NDoc")).Value();
                    choice.Other = CDS_->FieldByName(QStringLiteral("DDoc")).Value();
                    choice.Other1 = CDS_->FieldByName(QStringLiteral("DocType")).Value();
                }
        }
    }
    if (AutoSave && !ViewMode()) {
        auto* c = dynamic_cast<db::TClientDataSet*>(CDS_);
        // If saving fails the choice is emptied, so the caller cannot take a document that was not
        // stored. After a successful save a new save point is taken.
        if (c && c->ChangeCount() > 0 && !services::ApplyCDS(c, IntOf(CDS, QStringLiteral("ID")))) {
            choice = services::tSprCommonRecord();
            return false;
        }
        CDSPoint = c ? c->SavePoint() : CDSPoint;
    }
    accept();
    return true;
}

// A document the owner refers to in Docs_ID is the basis of an operation and is not deleted.
// Owners without that column have no such restriction.
void T_DocFrm::DocDelBtnClick()
{
    if (!HasRows(CDS_))
        return;
    if (CDS && CDS->Active() && CDS->FindField(QStringLiteral("Docs_ID"))
        && IntOf(CDS, QStringLiteral("Docs_ID")) == IntOf(CDS_, QStringLiteral("ID"))) {
        ui::ShowWarningMsg(
            QStringLiteral("Данный документ является документом-основанием выполненной операции. \r\nУдаление невозможно!"));
        return;
    }
    CDS_->Delete();
    CanEdit(false);
}

// The same number goes into the query parameter and into new rows. If the two differed, a document
// added here would not be found when the rows are read again.
int T_DocFrm::KeyKind() const
{
    return shared::DocsKeyKindOfQuery(SysQueryID);
}

// Prepares a new row. The direction is settled step by step, and a later step can replace an
// earlier one: the tab, the only direction allowed, the one given to the window, the first
// document of a queue card, and the configured default of a contract.
void T_DocFrm::FillNewRow(bool AWasEmpty)
{
    if (db::TField* k = CDS_->FindField(QStringLiteral("KeyKind")))
        k->SetAsInteger(KeyKind());
    int direction = 0;
    if (!CDS_IsNested) {
        TDocsFilterArgs a = FilterArgs();
        direction = DocsDefaultDirection(a);
    }
    // a user who may use one direction only gets it on every new row
    if (services::HasServices()) {
        db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpDocNaprCDS"));
        if (book.Active()) {
            int allowed = 0, count = 0;
            services::TDataSetWalk walk(&book);
            // Two allowed directions are enough to know that there is no single one, so the walk
            // stops there.
            for (book.First(); !book.Eof() && count < 2; book.Next()) {
                const int id = book.FieldByName(QStringLiteral("ID")).AsInteger();
                if (KindAllowed(id, false)) {
                    allowed = id;
                    ++count;
                }
            }
            // The result goes into the member, so it also replaces a direction given to the window
            // and stays in force for later rows.
            if (count == 1)
                SpDocNapr_ID = allowed;
        }
    }
    // The value -1 means that the window was given no direction. Any other value replaces the one
    // of the tab.
    if (SpDocNapr_ID != -1)
        direction = SpDocNapr_ID;
    // The first document of a queue card is its application: the direction and the type are found
    // by their WorkName, and if the direction is missing from the book nothing is preset.
    if (AWasEmpty && SysQueryID == 12) {
        if (const int first = DirectionOfWorkName(QStringLiteral("ZayavkaOchered")); first != 0) {
            direction = first;
            db::TDataSet& types = services::RefBookDataSet(QStringLiteral("SpDocTypeCDS"));
            if (types.Active() && types.FindField(QStringLiteral("WorkName"))
                && types.Locate(QStringLiteral("WorkName"), Variant(QStringLiteral("Statement"))))
                CDS_->FieldByName(QStringLiteral("SpDocType_ID")).SetValue(types.FieldByName(QStringLiteral("ID")).Value());
        }
    }
    if (AWasEmpty && direction == 0 && (SysQueryID == 5 || SysQueryID == 8)) {
        // A setting that is not a number reads as 0, and a number without a row in the directions
        // book is ignored, so the row cannot get a direction that does not exist.
        const int d = services::ReadConstValue(QStringLiteral("DefDogSpDocNapr_ID"), QStringLiteral("0")).trimmed().toInt();
        if (d != 0 && !DirectionValue(d, "ID").IsEmptyOrNull())
            direction = d;
    }
    if (direction != 0)
        CDS_->FieldByName(QStringLiteral("SpDocNapr_ID")).SetAsInteger(direction);
    // Filling the field in code does not bring in the type and source that belong to the
    // direction, so they are taken over here.
    DirectionChosen();
}

void T_DocFrm::DirectionChosen()
{
    // While the first row is being inserted the set may still count as empty, so a set in edit
    // state is accepted as well.
    if (!HasRows(CDS_) && !InEdit(CDS_))
        return;
    const int direction = IntOf(CDS_, QStringLiteral("SpDocNapr_ID"));
    if (direction == 0 || DirectionValue(direction, "ID").IsEmptyOrNull())
        return;
    if (!InEdit(CDS_))
        CDS_->Edit();
    // Takes a default from the direction's row. It goes into an empty field only, so what the user
    // or a template has entered is kept; a default that is NULL or 0 is passed over.
    auto take = [&](const char* AField, const char* ADefault) {
        db::TField& f = CDS_->FieldByName(QString::fromLatin1(AField));
        const Variant v = DirectionValue(direction, ADefault);
        if (f.IsNull() && !v.IsEmptyOrNull() && v.AsInteger() != 0)
            f.SetValue(v);
    };
    take("SpDocType_ID", "DefSpDocType_ID");
    take("SpDocIst_ID", "DefSpDocIst_ID");
    // the cadastral number begins a legal registration's number
    if (services::ReadConstValue(QStringLiteral("CopyKNumInDocLegalReg"), QStringLiteral("N"), true) == QLatin1String("Y")
        && DirectionValue(direction, "WorkName").AsString().toUpper() == QLatin1String("LEGALREGISTRATION")) {
        // For an owner with FullKNum 77:01:5 the number begins as "77:01:5-" and the user types
        // the rest. It goes into NReg when the direction uses registration data and into NDoc
        // otherwise. An owner with Kadastr filled in, or a number already entered, leaves the row
        // unchanged.
        const QString knum = TextOf(CDS, "FullKNum");
        if (!knum.isEmpty() && TextOf(CDS, "Kadastr").isEmpty()) {
            const bool reg = DirectionValue(direction, "UseRegInfo").AsString() == QLatin1String("Y");
            db::TField& f = CDS_->FieldByName(reg ? QStringLiteral("NReg") : QStringLiteral("NDoc"));
            if (f.IsNull() || f.AsString().isEmpty())
                f.SetAsString(knum + QLatin1Char('-'));
        }
    }
}

// The table name also gives the name of the book's set (ATable with CDS) and of the row's field
// (ATable with _ID), so a new book has to follow this pattern.
void T_DocFrm::ChooseFromBook(const QString& ATable)
{
    if (ViewMode() || !HasRows(CDS_))
        return;
    static const std::pair<const char*, const char*> kCaptions[] = {{"SpDocNapr", "Справочник направлений документов"},
        {"SpDocType", "Справочник типов документов"}, {"SpDocIst", "Справочник источников документов"},
        {"SpDocState", "Справочник состояний документов"}, {"SpDocName", "Справочник шаблонов наименований документов"},
        {"SpDocPrim", "Справочник шаблонов примечаний документов"}};
    QString caption;
    for (const auto& [t, c] : kCaptions)
        if (ATable == QLatin1String(t))
            caption = QString::fromUtf8(c);
    db::TDataSet& book = services::RefBookDataSet(ATable + QStringLiteral("CDS"));
    // The choice record is shared by the windows. Without this reset a choice left over from
    // another one could be taken for an answer here.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&book, ATable, caption, true, this, nullptr) || !services::SprChoice().Choose)
        return;
    const int id = services::SprChoice().ID;
    if (ATable == QLatin1String("SpDocNapr") && !KindAllowed(id, true))
        return;
    if (!InEdit(CDS_))
        CDS_->Edit();
    if (ATable == QLatin1String("SpDocName") || ATable == QLatin1String("SpDocPrim")) {
        // the book's text goes right behind what the row says
        db::TField& f = CDS_->FieldByName(ATable == QLatin1String("SpDocName") ? QStringLiteral("Name") : QStringLiteral("Prim"));
        // No separator is added: "Акт" and " приемки" give "Акт приемки". The row stays in edit
        // state, so the user can go on with the text before it is posted.
        f.SetValue(Variant(f.AsString() + services::SprChoice().Name.AsString()));
        return;
    }
    CDS_->FieldByName(ATable + QStringLiteral("_ID")).SetAsInteger(id);
    // The direction's defaults are taken over before CanEdit, so that the panels and captions are
    // set for the complete row.
    if (ATable == QLatin1String("SpDocNapr"))
        DirectionChosen();
    CanEdit(false);
}

// The rules are applied in order, and a later colour replaces an earlier one: a linked inclusion
// document is grey and not blue, but stays bold.
void T_DocFrm::PaintRow(const QModelIndex& AIndex, QStyleOptionViewItem& AOption) const
{
    const int row = Grid->DataController().SourceRow(AIndex);
    if (row < 0)
        return;
    auto value = [&](const char* AField) {
        const int c = Grid->Model().ColumnOfField(QString::fromLatin1(AField));
        return c < 0 ? Variant() : Grid->Model().Value(row, c);
    };
    auto number = [&](const char* AField) {
        const Variant v = value(AField);
        return v.IsEmptyOrNull() ? 0 : v.AsInteger();
    };
    const bool selected = AOption.state & QStyle::State_Selected;
    const int direction = number("SpDocNapr_ID");
    // inclusion and exclusion stand out, a document out of force is struck out, another record's is grey
    if (direction == kInclusion || direction == kExclusion) {
        AOption.font.setBold(true);
        if (!selected)
            AOption.palette.setColor(QPalette::Text, direction == kInclusion ? QColor(Qt::blue) : QColor(128, 0, 0));
    }
    const Variant end = value("EndDat");
    // The fractions are cut off, so only the days are compared. A document ending today is still
    // in force whatever time its value carries, and one that ended yesterday is struck out.
    if (!end.IsEmptyOrNull() && std::floor(end.AsDateTime().Value()) < std::floor(TDateTime::Today().Value()))
        AOption.font.setStrikeOut(true);
    if (number("Linked") != 0)
        AOption.palette.setColor(QPalette::Text, QColor(Qt::gray));
    if (IsMultiDocsMode && value("Multi_IsChoise").AsString() == QLatin1String("Y"))
        AOption.backgroundBrush = QColor(163, 222, 167);
    // Rows of several records are on view only where the all-documents box is offered. Kinds 5 and
    // 8 set the owner's own documents in bold, and kinds 2 and 3 grey the documents of the others.
    if (!AllCB->isHidden() && HasRows(CDS)) {
        const int owner = IntOf(CDS, QStringLiteral("ID"));
        if ((SysQueryID == 5 || SysQueryID == 8) && number("Key_ID") == owner)
            AOption.font.setBold(true);
        if ((SysQueryID == 2 || SysQueryID == 3) && number("Key_ID") != owner)
            AOption.palette.setColor(QPalette::Text, QColor(Qt::gray));
    }
}

// The filter can let in documents of related records. They are there to be read: a row with a
// different key or a link is not editable here. Nested rows belong to their owner and are not
// compared by key.
bool T_DocFrm::RowAllowed() const
{
    if (!CDS_IsNested && HasRows(CDS) && HasRows(CDS_)
        && IntOf(CDS_, QStringLiteral("Key_ID")) != IntOf(CDS, QStringLiteral("ID")))
        return false; // a document of another record
    return IntOf(CDS_, QStringLiteral("Linked")) == 0;
}

bool T_DocFrm::ValueLocked() const
{
    // a row made from a template keeps the template's requisites unless the template allows editing
    return IntOf(CDS_, QStringLiteral("SpDocsTemplate_ID")) != 0 && TextOf(CDS_, "TCanEdit") != QLatin1String("Y");
}

// Runs for the current row, so it also adjusts what depends on the row's content: the item number,
// the registration panel and its captions.
void T_DocFrm::ApplyEditable(bool, bool AValueEditable)
{
    for (ui::TOrmelDataEditor* e :
        std::initializer_list<ui::TOrmelDataEditor*> {DocNaprDBLEdit, DocTypeDbLEdit, DocIstDBLEdit, DocStateDBLEdit, NDocDBEdit,
            ItemNumEdit, DDocDBEdit, OutNDBEdit, NRegDbEdit, DRegDBEdit, NKarDBEdit, NameDBEdit, PrimDBEdit, EndDatDbEdit})
        e->SetReadOnly(!AValueEditable);
    for (QPushButton* b : {DocNaprBtn, DocTypeBtn, DocIstBtn, DocStateBtn, NameBtn, PrimBtn})
        b->setEnabled(AValueEditable);
    // the item number only for the types that number items, or a row that has one
    const bool item = TextOf(CDS_, "UseItemNum") == QLatin1String("Y") || IntOf(CDS_, QStringLiteral("ItemNum")) >= 1;
    ItemNumEdit->setVisible(item);
    const int direction = IntOf(CDS_, QStringLiteral("SpDocNapr_ID"));
    // A valuation uses the same two registration fields for its period and date, so only the
    // captions change.
    const bool valuation
        = DirectionValue(direction, "WorkName").AsString().compare(QLatin1String("Valuation"), Qt::CaseInsensitive) == 0;
    NRegLabel->setText(valuation ? QStringLiteral("Период выполнения оценки") : QStringLiteral("Номер регистрации"));
    DRegLabel->setText(valuation ? QStringLiteral("Дата оценки") : QStringLiteral("Дата регистрации"));
    // The panel is also shown when the row already has a registration number or date, so stored
    // values stay visible after a change to a direction that does not use them.
    RegPanel->setVisible(
        TextOf(CDS_, "UseRegInfo") == QLatin1String("Y") || !TextOf(CDS_, "NReg").isEmpty() || !TextOf(CDS_, "DReg").isEmpty());
    ChooseBtn->setEnabled(FChooseTag == 1);
    AddFromTemplateBtn->setEnabled(AddBtn->isEnabled());
    UpdateEDOButtons();
}

// A row that already has its direction starts at the type, the first requisite still to be
// decided.
QString T_DocFrm::FirstEditor() const
{
    return IntOf(CDS_, QStringLiteral("SpDocNapr_ID")) != 0 ? QStringLiteral("DocTypeDbLEdit") : QStringLiteral("DocNaprDBLEdit");
}

Variant T_DocFrm::Value(const QString& AName) const
{
    if (AName == QLatin1String("DocTabNum"))
        return Variant(int32_t(DocTabNum));
    if (AName == QLatin1String("SysQueryID"))
        return Variant(int32_t(SysQueryID));
    return TTimeSlicedForm::Value(AName);
}

bool T_DocFrm::Flag(const QString& AName) const
{
    if (AName == QLatin1String("DisableActualizationObj"))
        return DisableActualizationObj;
    return TTimeSlicedForm::Flag(AName);
}

// Commands from the outside by name. RefreshCDS_ reads the rows again if nothing is unsaved;
// CanEdit and an empty name bring the editors up to date; other names are ignored.
void T_DocFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("RefreshCDS_"))
        RefreshCDS_();
    else if (AName == QLatin1String("CanEdit") || AName.isEmpty())
        CanEdit(false);
}

void T_DocFrm::closeEvent(QCloseEvent* e)
{
    // The question is asked only where the window saves its own rows, and not after the choose
    // button, which has saved them already.
    if (AutoSave && !ViewMode() && result() != QDialog::Accepted) {
        auto* c = dynamic_cast<db::TClientDataSet*>(CDS_);
        // A row still being edited is not posted yet, so the edit state is tested beside the
        // number of changes.
        if (c && (c->ChangeCount() > 0 || InEdit(c))) {
            const int answer = ui::MessageDlgButtons(QStringLiteral("Сохранить сделанные изменения?"), ui::miInformation,
                {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 2);
            if (answer == 1) {
                if (InEdit(c))
                    c->Post();
                // If the save fails, the event is ignored and the window stays open with the
                // changes in it. The third answer has the same effect.
                if (!services::ApplyCDS(c, IntOf(CDS, QStringLiteral("ID")))) {
                    e->ignore();
                    return;
                }
            } else if (answer == 2) {
                if (InEdit(c))
                    c->Cancel();
                c->CancelUpdates();
            } else {
                e->ignore();
                return;
            }
        }
    }
    // In the window of a single document an edit that was not confirmed is dropped. In the list an
    // open row is posted, so an edit is not lost by closing.
    if (AsCard && InEdit(CDS_))
        CDS_->Cancel();
    else if (InEdit(CDS_))
        CDS_->Post();
    TTimeSlicedForm::closeEvent(e);
}

} // namespace ormel::client::details

#include "client/details/attributes/LNaznForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDBTreeListLookupCombo.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_LNaznFrm);

namespace {

using namespace forms;
using Self = T_LNaznFrm;

bool InItem(int AReestr, const char* AItem)
{
    try {
        return services::IsReestrInItem(AReestr, QString::fromLatin1(AItem));
    } catch (const std::exception&) {
        return false; // the configuration lacks the item
    }
}

db::TDataSet* Book(const char* AName)
{
    return &services::RefBookDataSet(QString::fromLatin1(AName));
}

bool HasRows(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

} // namespace

const TTimeSlicedDecl& T_LNaznFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("LNazn"),
        .CurrentName = "Tek_LNaznFrm",
        .DataSetName = "LNaznCDS_",
        .Generator = QStringLiteral("LNazn"),
        .Table = QStringLiteral("LNazn"),
        .KindField = QStringLiteral("SpLNazn_ID"),
        .Caption = QStringLiteral("Назначения ЗУ"),
        .AddCaption = QStringLiteral("Добавить использ."),
        .DelCaption = QStringLiteral("Удалить использ."),
        .CopyError = QStringLiteral("Ошибка импорта таблицы типов использований для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Назначения ЗУ"),
            .Columns = {{"Dolja", QStringLiteral("Доля"), 6}, {"LZNazn", QStringLiteral("Тип исп. для базовой САП"), 24},
                {"LNazn", QStringLiteral("Коэф. кратности"), 20}, {"LKNazn", QStringLiteral("Тип исп. для кад. оценки"), 20},
                {"LComNazn", QStringLiteral("Тип использования"), 20}, {"LOblNazn", QStringLiteral("Обл. тип использования"), 20},
                {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}}};
    return d;
}

T_LNaznFrm::T_LNaznFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_LNaznFrm"));
    const auto value = [](TMemberRef AMember, const char* AField) {
        // the books' values shown as they are, never as a list
        return Field(std::move(AMember), AField, QStringLiteral("Величина")).ReadOnly().OfKind(ui::TValueKind::vkText);
    };
    const auto picker = [](TMemberRef AMember) { return Button(std::move(AMember), QStringLiteral("Выбрать из справочника")); };
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Group(QStringLiteral("Тип использования"), TLayout::Form,
                {
                    Row(QStringLiteral("Тип.исп."),
                        {Field(ORMEL_MEMBER(LComNaznDbLEdit), "SpLComNazn_ID").List("SpLComNaznCDS").WithStretch(1),
                            Custom(ORMEL_MEMBER(LComNaznDBLEditTree)).WithStretch(1).Hidden(),
                            picker(ORMEL_MEMBER(LComNaznBtn))}),
                    Row(QStringLiteral("Обл.исп."),
                        {Field(ORMEL_MEMBER(LOblNaznDBLEdit), "SpLOblNazn_ID").List("SpLOblNaznCDS").WithStretch(1),
                            Custom(ORMEL_MEMBER(LOblNaznDBLEditTree)).WithStretch(1).Hidden(),
                            picker(ORMEL_MEMBER(LOblNaznBtn))}),
                }),
            Group(QStringLiteral("Коэф. кратности/САП"), TLayout::Form,
                {
                    Row(QStringLiteral("Коэф.кратности"),
                        {Field(ORMEL_MEMBER(LNaznDBLEdit), "SpLNazn_ID").List("SpLNaznCDS_Lookup").WithStretch(1),
                            Custom(ORMEL_MEMBER(LNaznDBLEditTree)).WithStretch(1).Hidden(), picker(ORMEL_MEMBER(LNaznBtn)),
                            value(ORMEL_MEMBER(LNaznValDBEdit), "LNaznVal")}),
                }),
            Panel(ORMEL_MEMBER(KSPanel), TLayout::Vertical,
                {
                    Group(QStringLiteral("Кадастровая оценка (УПКС)"), TLayout::Form,
                        {
                            Row(QStringLiteral("Тип использования"),
                                {Field(ORMEL_MEMBER(LKNaznDBLEdit), "SpLKNazn_ID").List("SpLKNaznCDS").WithStretch(1),
                                    picker(ORMEL_MEMBER(LKNaznBtn)), value(ORMEL_MEMBER(LKNaznValDBEdit), "LKNaznVal")}),
                            Row(QStringLiteral("Кадастровый номер"),
                                {Field(ORMEL_MEMBER(AreaDBEdit), "Area").ReadOnly().OfKind(ui::TValueKind::vkText),
                                    Field(ORMEL_MEMBER(KvartalDBEdit), "Kvartal").ReadOnly().OfKind(ui::TValueKind::vkText),
                                    Field(ORMEL_MEMBER(KNumDBEdit), "KNum").ReadOnly()}),
                        }),
                }),
            Panel(ORMEL_MEMBER(LZNaznPanel), TLayout::Vertical,
                {
                    Group(QStringLiteral("Базовая САП"), TLayout::Form,
                        {Row(QStringLiteral("Тип использования"),
                            {Field(ORMEL_MEMBER(LZNaznDBLEdit), "SpLZNazn_ID").List("SpLZNaznCDS").WithStretch(1),
                                picker(ORMEL_MEMBER(LZNaznBtn)), value(ORMEL_MEMBER(LZNaznValDBEdit), "LZNaznVal")})}),
                }),
            Panel(ORMEL_MEMBER(LZNaznNlgPanel), TLayout::Vertical,
                {
                    Group(QStringLiteral("Ставка земельного налога"), TLayout::Form,
                        {Row(QStringLiteral("Тип использования"),
                            {Field(ORMEL_MEMBER(LZNaznNlgDBLEdit), "SpLZNaznNlg_ID").List("SpLZNaznNlgCDS").WithStretch(1),
                                picker(ORMEL_MEMBER(LZNaznNlgBtn)), value(ORMEL_MEMBER(LZNaznNlgValDBEdit), "LZNaznNlgVal")})}),
                }),
            Panel(ORMEL_MEMBER(LZNazn1Panel), TLayout::Vertical,
                {
                    Group(QStringLiteral("Показатель среднего уровня КС"), TLayout::Form,
                        {Row(QStringLiteral("Показатель"),
                            {Field(ORMEL_MEMBER(LZNazn1DBLEdit), "SpLZNazn1_ID").List("SpLZNazn1CDS").WithStretch(1),
                                picker(ORMEL_MEMBER(LZNazn1Btn)), value(ORMEL_MEMBER(LZNazn1ValDBEdit), "LZNazn1Val")})}),
                }),
            Panel(ORMEL_MEMBER(DoljaPanel), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(DoljaUPDbEdit), "Dolja_Up", QStringLiteral("ДОЛЯ")),
                    Field(ORMEL_MEMBER(DoljaDownDBEdit), "Dolja_Down", QStringLiteral("/")),
                    Stretch(),
                }),
            Row(QStringLiteral("Период: "),
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("с")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("по")).OfKind(ui::TValueKind::vkDate),
                }),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
        });
    BuildRows(layout);
    EditMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Примечание"));
    // each tree stands in for its list where the program says so; the one not shown is not bound
    const std::tuple<ui::TOrmelDBLookupComboBox*, ui::TOrmelDBTreeListLookupCombo*, const char*, const char*, const char*> trees[]
        = {{LComNaznDbLEdit, LComNaznDBLEditTree, "SpLComNaznWithTree", "SpLComNaznCDS", "SpLComNazn_ID"},
            {LOblNaznDBLEdit, LOblNaznDBLEditTree, "SpLOblNaznWithTree", "SpLOblNaznCDS", "SpLOblNazn_ID"},
            {LNaznDBLEdit, LNaznDBLEditTree, "SpLNaznWithTree", "SpLNaznCDS", "SpLNazn_ID"}};
    for (auto [list, tree, constant, book, field] : trees) {
        const bool asTree = services::HasServices() && services::SystemConsts().Flag(QString::fromLatin1(constant));
        tree->setVisible(asTree);
        list->setVisible(!asTree);
        if (!asTree)
            continue;
        list->SetDataSource(nullptr);
        tree->OrmelProperties().SetListSource(
            Book(book), QStringLiteral("ID"), QStringLiteral("Parent_ID"), QStringLiteral("Name"));
        tree->SetDataSource(DS);
        tree->SetDataField(QString::fromLatin1(field));
    }
    // a use type chosen in a tree brings the other classification's type, as from the list
    LComNaznDBLEditTree->OrmelProperties().OnValidateKeyValue = [this](ui::TOrmelDBTreeListCombo&, Variant& AValue) {
        if (!AValue.IsEmptyOrNull())
            CopyLOblNaznFromSpr(AValue.AsInteger(), Book("SpLComNaznCDS"));
    };
    LOblNaznDBLEditTree->OrmelProperties().OnValidateKeyValue = [this](ui::TOrmelDBTreeListCombo&, Variant& AValue) {
        if (!AValue.IsEmptyOrNull())
            CopyLComNaznFromSpr(AValue.AsInteger(), Book("SpLOblNaznCDS"));
    };
    LNaznDBLEditTree->OrmelProperties().OnValidateKeyValue = [this](ui::TOrmelDBTreeListCombo&, Variant& AValue) {
        if (AValue.IsEmptyOrNull())
            return;
        if (!KindAllowed(AValue.AsInteger(), true)) {
            AValue = CDS_ ? CDS_->FieldByName(QStringLiteral("SpLNazn_ID")).Value() : Variant::Null();
            return;
        }
        CopyLComNaznFromSpr(AValue.AsInteger(), Book("SpLNaznCDS"));
        CopyLOblNaznFromSpr(AValue.AsInteger(), Book("SpLNaznCDS"));
    };
    // the lists that carry the use types' links offer, while they have the focus, the rows fitting the current row
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANew) {
        const std::pair<ui::TOrmelDBLookupComboBox*, const char*> lists[]
            = {{LComNaznDbLEdit, "SpLComNaznCDS"}, {LOblNaznDBLEdit, "SpLOblNaznCDS"}, {LNaznDBLEdit, "SpLNaznCDS_Lookup"},
                {LZNaznDBLEdit, "SpLZNaznCDS"}, {LZNaznNlgDBLEdit, "SpLZNaznNlgCDS"}, {LZNazn1DBLEdit, "SpLZNazn1CDS"}};
        for (auto [e, book] : lists) {
            auto within = [e](const QWidget* w) { return w && (w == e || e->isAncestorOf(w)); };
            if (within(ANew) && !within(AOld))
                NaznListEnter(e, book);
            else if (within(AOld) && !within(ANew))
                NaznListExit(e);
        }
    });
    const std::pair<QPushButton*, void (Self::*)()> actions[] = {{LComNaznBtn, &Self::actLComNaznExecute},
        {LOblNaznBtn, &Self::actLOblNaznExecute}, {LNaznBtn, &Self::actLNaznExecute}, {LKNaznBtn, &Self::actLKNaznExecute},
        {LZNaznBtn, &Self::actLZNaznExecute}, {LZNaznNlgBtn, &Self::actLZNaznNlgExecute}, {LZNazn1Btn, &Self::actLZNazn1Execute}};
    for (auto [button, action] : actions)
        QObject::connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    // a typed multiplicity coefficient the user may not use is refused; an accepted one brings its links
    LNaznDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (AValue.IsEmptyOrNull())
            return;
        if (!KindAllowed(AValue.AsInteger(), true)) {
            AValid = false;
            AError.clear();
            return;
        }
        const int id = AValue.AsInteger();
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                CopyLComNaznFromSpr(id, Book("SpLNaznCDS_Lookup"));
                CopyLOblNaznFromSpr(id, Book("SpLNaznCDS_Lookup"));
            },
            Qt::QueuedConnection);
    };
    // a chosen use type brings the type of the other classification it is linked to
    const std::tuple<ui::TOrmelDBLookupComboBox*, const char*, bool, bool> links[]
        = {{LComNaznDbLEdit, "SpLComNaznCDS", false, true}, {LOblNaznDBLEdit, "SpLOblNaznCDS", true, false},
            {LZNaznDBLEdit, "SpLZNaznCDS", true, true}, {LZNaznNlgDBLEdit, "SpLZNaznNlgCDS", true, true},
            {LZNazn1DBLEdit, "SpLZNazn1CDS", true, true}};
    for (auto [editor, book, general, regional] : links)
        editor->OnValidate = [this, book, general, regional](QObject*, Variant& AValue, QString&, bool& AValid) {
            if (!AValid || AValue.IsEmptyOrNull())
                return;
            const int id = AValue.AsInteger();
            QMetaObject::invokeMethod(
                this,
                [this, book, general, regional, id] {
                    if (general)
                        CopyLComNaznFromSpr(id, Book(book));
                    if (regional)
                        CopyLOblNaznFromSpr(id, Book(book));
                },
                Qt::QueuedConnection);
        };
}

T_LNaznFrm::~T_LNaznFrm()
{
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void T_LNaznFrm::NaznListEnter(ui::TOrmelDBLookupComboBox* AEditor, const char* ABook)
{
    const auto& filter = services::LookupListHooks().SetLookupFilter;
    if (!filter || !AEditor || !CDS_ || !CDS_->Active() || !services::HasServices())
        return;
    filter(AEditor, AdmMainCDS ? AdmMainCDS : CDS, FReestr, 0, BuildNaznLinkFilter(Book(ABook)));
}

void T_LNaznFrm::NaznListExit(ui::TOrmelDBLookupComboBox* AEditor)
{
    if (const auto& clear = services::LookupListHooks().ClearLookupFilter)
        clear(AEditor);
}

void T_LNaznFrm::Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, int OldID, int EditMode, int Reestr)
{
    TTimeSlicedInit init;
    init.CDS = ACDS;
    init.Rows = ACDS_;
    init.OldID = OldID;
    init.Mode = EditMode;
    init.Reestr = Reestr != 0 ? Reestr : FReestr;
    init.InFormDisplay = true;
    InitDetail(init);
}

const db::TDataSet* T_LNaznFrm::LeaseObject() const
{
    if (MasterCDS && MasterCDS->FindField(QStringLiteral("Obj_ID")))
        return MasterCDS;
    // a lease object's row handed in as the owner (the coefficient windows' working copies)
    if (CDS && CDS->FindField(QStringLiteral("Obj_ID")) && CDS->FindField(QStringLiteral("IsOsn")))
        return CDS;
    return nullptr;
}

Variant T_LNaznFrm::OwnerKey() const
{
    // a lease object's rows belong to the plot it lies on
    if (const db::TDataSet* o = LeaseObject())
        return o->FieldByName(QStringLiteral("Obj_ID")).Value();
    return TTimeSlicedForm::OwnerKey();
}

bool T_LNaznFrm::AddAllowed()
{
    return HasRows(CDS);
}

void T_LNaznFrm::BeforeOpen()
{
    // the register of the rows: the contract's for a land-lease register, else the owner's own (plots: 20)
    if (!InItem(FReestr, "sLArendaTable")) {
        try {
            const int own = CDS ? IntOf(CDS, QStringLiteral("SpReestr_ID")) : 0;
            FReestr = own != 0 ? own : 20;
            OrmelProperties().SetReestr(FReestr);
        } catch (const std::exception&) {
        }
    }
    const bool landUse = InItem(FReestr, "sLandTable") || InItem(FReestr, "sLArendaTable");
    DoljaPanel->setVisible(landUse || LeaseObject() != nullptr);
    KSPanel->setVisible(CDS && CDS->FindField(QStringLiteral("SpKvartal_ID"))
        && services::ReadConstValue(QStringLiteral("ShowLKNazn"), "Y") != "N");
    MasterCDS = services::GetMasterDataSet(CDS_);
    AdmTable = MasterCDS && MasterCDS->FindField(QStringLiteral("SpOwnerType_ID")) ? QStringLiteral("NlgLNazn")
                                                                                   : QStringLiteral("LNazn");
    // rows without the average level keep its editors unbound
    if (CDS_ && !CDS_->FindField(QStringLiteral("LZNazn1Val"))) {
        LZNazn1ValDBEdit->SetDataField(QString());
        LZNazn1DBLEdit->SetDataField(QString());
    }
    // a right holder's rows keep no note: an editor bound to a field the rows lack would raise
    PrimDBEdit->SetDataField(CDS_ && CDS_->FindField(QStringLiteral("Prim")) ? QStringLiteral("Prim") : QString());
}

void T_LNaznFrm::AfterOpen()
{
    // the panels of the zone values by register, decided once per register
    if (FPanelsReestr == FReestr)
        return;
    FPanelsReestr = FReestr;
    const bool lease = InItem(FReestr, "sLArendaTable");
    db::TDataSet* kinds = Book("SpLArDogTypeCDS");
    auto kindFlag = [&](const char* AField) {
        try {
            return services::GetSprFieldValue(kinds, Variant(int32_t(FReestr)), QString::fromLatin1(AField)).AsString()
                == QLatin1String("Y");
        } catch (const std::exception&) {
            return false;
        }
    };
    auto bookHasRows = [](const char* AName) {
        try {
            db::TDataSet* b = Book(AName);
            services::OpenDataSetIfClosed(b);
            return HasRows(b);
        } catch (const std::exception&) {
            return false;
        }
    };
    LZNaznPanel->setVisible(!lease || kindFlag("UseZNazn"));
    LZNaznNlgPanel->setVisible(lease ? kindFlag("UseZNaznNlg") : bookHasRows("SpLZNaznNlgCDS"));
    LZNazn1Panel->setVisible(CDS_ && CDS_->FindField(QStringLiteral("LZNazn1Val")) && AdmTable != QLatin1String("NlgLNazn")
        && bookHasRows("SpLZNazn1CDS"));
}

std::pair<int, int> T_LNaznFrm::LatestLinks(db::TDataSet& ARows)
{
    std::pair<int, int> r {0, 0};
    if (!ARows.Active() || ARows.IsEmpty())
        return r;
    double latest = 0;
    bool dated = false;
    for (ARows.First(); !ARows.Eof(); ARows.Next()) {
        const db::TField& beg = ARows.FieldByName(QStringLiteral("BegDat"));
        const bool has = !beg.IsNull() && beg.AsDateTime().Value() > 0;
        // an undated row counts only while no dated one was met; among equal dates the first stays
        if (has ? (!dated || beg.AsDateTime().Value() > latest) : !dated) {
            if (has) {
                dated = true;
                latest = beg.AsDateTime().Value();
            }
            r = {IntOf(&ARows, QStringLiteral("SpLComNazn_ID")), IntOf(&ARows, QStringLiteral("SpLOblNazn_ID"))};
        }
    }
    return r;
}

void T_LNaznFrm::BeforeAdd()
{
    // the types of use of the latest slice go on into the new one
    FLinks = {0, 0};
    if (!HasRows(CDS_))
        return;
    const Variant current = CDS_->FieldByName(QStringLiteral("ID")).Value();
    TQuiet quiet(CDS_);
    FLinks = LatestLinks(*CDS_);
    CDS_->Locate(QStringLiteral("ID"), current);
}

void T_LNaznFrm::FillNewRow(bool)
{
    if (const db::TDataSet* o = LeaseObject()) {
        if (o->FindField(QStringLiteral("Key_ID")))
            CDS_->FieldByName(QStringLiteral("Arenda_ID")).SetValue(o->FieldByName(QStringLiteral("Key_ID")).Value());
        CDS_->FieldByName(QStringLiteral("ArObj_ID")).SetValue(o->FieldByName(QStringLiteral("ID")).Value());
    } else if (AdmTable == QLatin1String("NlgLNazn"))
        CDS_->FieldByName(QStringLiteral("Owners_ID")).SetValue(MasterCDS->FieldByName(QStringLiteral("ID")).Value());
    // period, share and the other kinds stay empty: no earlier slice is closed
    if (FLinks.first != 0)
        CDS_->FieldByName(QStringLiteral("SpLComNazn_ID")).SetAsInteger(FLinks.first);
    if (FLinks.second != 0)
        CDS_->FieldByName(QStringLiteral("SpLOblNazn_ID")).SetAsInteger(FLinks.second);
}

void T_LNaznFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(LComNaznDbLEdit),
             static_cast<ui::TOrmelDataEditor*>(LOblNaznDBLEdit), static_cast<ui::TOrmelDataEditor*>(LNaznDBLEdit),
             static_cast<ui::TOrmelDataEditor*>(LKNaznDBLEdit), static_cast<ui::TOrmelDataEditor*>(LZNaznDBLEdit),
             static_cast<ui::TOrmelDataEditor*>(LZNaznNlgDBLEdit), static_cast<ui::TOrmelDataEditor*>(LZNazn1DBLEdit),
             DoljaUPDbEdit, DoljaDownDBEdit, BegDatDBEdit, EndDatDBEdit, PrimDBEdit})
        e->SetReadOnly(!ARowEditable);
    for (ui::TOrmelDBTreeListLookupCombo* t : {LComNaznDBLEditTree, LOblNaznDBLEditTree, LNaznDBLEditTree})
        t->ReadOnly = !ARowEditable;
    for (QPushButton* b : {LComNaznBtn, LOblNaznBtn, LNaznBtn, LKNaznBtn, LZNaznBtn, LZNaznNlgBtn, LZNazn1Btn})
        b->setEnabled(ARowEditable);
}

bool T_LNaznFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (!TTimeSlicedForm::CheckFormAvailable(ACard, AAlias))
        return false;
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    if (!card || !card->CDS)
        return true;
    const int reestr = card->OrmelProperties().Reestr();
    const int own = IntOf(card->CDS, QStringLiteral("SpReestr_ID"));
    // on an object card only for outdoor advertising, never for shares or movable property
    if (card->CDS->FindField(QStringLiteral("SpPomType_ID"))) {
        for (const char* item : {"sAkcii", "sDvig"})
            if (InItem(reestr, item) || InItem(own, item))
                return false;
        if (reestr != 5 && own != 5)
            return false;
    }
    bool withSp = false;
    return services::CheckUserRights(card->CDS, reestr, 1, QStringLiteral("LNazn"), -1, false, withSp, false);
}

void T_LNaznFrm::FocusEditor(const QString& AName)
{
    // the rules name the list editor; where its tree is shown, the tree takes the focus
    for (auto [list, tree] : {std::pair<QWidget*, QWidget*> {LComNaznDbLEdit, LComNaznDBLEditTree},
             std::pair<QWidget*, QWidget*> {LOblNaznDBLEdit, LOblNaznDBLEditTree},
             std::pair<QWidget*, QWidget*> {LNaznDBLEdit, LNaznDBLEditTree}})
        if (list->objectName().compare(AName, Qt::CaseInsensitive) == 0 && !tree->isHidden()) {
            tree->setFocus();
            return;
        }
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().compare(AName, Qt::CaseInsensitive) == 0) {
            w->setFocus();
            return;
        }
}

bool T_LNaznFrm::EditorVisible(const QString& AName) const
{
    // the tree editors of the classifications are not offered: the list editors always are
    return !AName.endsWith(QLatin1String("TreeEdit"), Qt::CaseInsensitive);
}

bool T_LNaznFrm::RefreshLKNaznVal(bool SmartRefresh, int ASpLKNaznID)
{
    if (KSPanel->isHidden())
        return true;
    const int nazn = ASpLKNaznID == -1 ? IntOf(CDS_, QStringLiteral("SpLKNazn_ID")) : ASpLKNaznID;
    return services::RefreshKvartalNaznVal(CDS, CDS_, SmartRefresh, nazn, QStringLiteral("LKNaznVal"));
}

int T_LNaznFrm::OwnerZona() const
{
    return CDS && CDS->FindField(QStringLiteral("SpZona_ID")) ? IntOf(CDS, QStringLiteral("SpZona_ID")) : 0;
}

void T_LNaznFrm::ZoneValue(const char* AMember, int ASpZonaID, int ANaznID, const char* ATarget)
{
    if (!HasRows(CDS_) || !CDS_->FindField(QString::fromLatin1(ATarget)) || !services::HasServices())
        return;
    try {
        Variant val;
        if (services::Services()
                .AppServer()
                .Call(QString::fromLatin1(AMember), int32_t(ASpZonaID), int32_t(ANaznID), val)
                .AsInteger()
            != 0)
            return;
        if (!InEdit(CDS_))
            CDS_->Edit();
        CDS_->FieldByName(QString::fromLatin1(ATarget)).SetValue(val);
    } catch (const std::exception&) { // the field keeps its old value
    }
}

void T_LNaznFrm::RefreshLZNaznVal(int ASpZonaID, int ASpLZNaznID)
{
    ZoneValue("GetZonaNaznVal", ASpZonaID, ASpLZNaznID, "LZNaznVal");
}

void T_LNaznFrm::RefreshLZNaznNlgVal(int ASpZonaID, int ASpLZNaznNlgID)
{
    ZoneValue("GetZonaNaznNlgVal", ASpZonaID, ASpLZNaznNlgID, "LZNaznNlgVal");
}

void T_LNaznFrm::RefreshLZNazn1Val(int ASpZonaID, int ASpLZNazn1ID)
{
    ZoneValue("GetZonaNazn1Val", ASpZonaID, ASpLZNazn1ID, "LZNazn1Val");
}

void T_LNaznFrm::RefreshLZNaznVal(int ASpZonaID)
{
    if (!HasRows(CDS_))
        return;
    const Variant current = CDS_->FieldByName(QStringLiteral("ID")).Value();
    {
        TQuiet quiet(CDS_);
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
            RefreshLZNaznVal(ASpZonaID, IntOf(CDS_, QStringLiteral("SpLZNazn_ID")));
            if (InEdit(CDS_))
                CDS_->Post();
        }
        CDS_->Locate(QStringLiteral("ID"), current);
    }
}

void T_LNaznFrm::CopyLComNaznFromSpr(int AID, db::TDataSet* ABook)
{
    try {
        if (AID == 0 || !ABook || !HasRows(CDS_))
            return;
        const Variant v = services::GetSprFieldValue(ABook, Variant(int32_t(AID)), QStringLiteral("SpLComNazn_ID"));
        if (v.IsEmptyOrNull())
            return;
        if (!InEdit(CDS_))
            CDS_->Edit();
        CDS_->FieldByName(QStringLiteral("SpLComNazn_ID")).SetValue(v);
    } catch (const std::exception&) {
    }
}

void T_LNaznFrm::CopyLOblNaznFromSpr(int AID, db::TDataSet* ABook)
{
    try {
        if (AID == 0 || !ABook || !HasRows(CDS_))
            return;
        const Variant v = services::GetSprFieldValue(ABook, Variant(int32_t(AID)), QStringLiteral("SpLOblNazn_ID"));
        if (v.IsEmptyOrNull())
            return;
        if (!InEdit(CDS_))
            CDS_->Edit();
        CDS_->FieldByName(QStringLiteral("SpLOblNazn_ID")).SetValue(v);
    } catch (const std::exception&) {
    }
}

QString T_LNaznFrm::BuildNaznLinkFilter(db::TDataSet* AList) const
{
    if (!AList)
        return {};
    services::OpenDataSetIfClosed(AList);
    if (!HasRows(AList))
        return {};
    QStringList parts;
    for (const char* f : {"SpLComNazn_ID", "SpLOblNazn_ID"}) {
        const QString field = QString::fromLatin1(f);
        const int value = IntOf(CDS_, field);
        if (value == 0 || !AList->FindField(field))
            continue;
        // the book's rows of that type, else those of none
        bool any = false;
        const Variant current = AList->FieldByName(QStringLiteral("ID")).Value();
        for (AList->First(); !AList->Eof() && !any; AList->Next())
            any = IntOf(AList, field) == value;
        AList->Locate(QStringLiteral("ID"), current);
        parts << (any ? field + QLatin1Char('=') + QString::number(value) : field + QStringLiteral(" Is Null"));
    }
    return parts.join(QStringLiteral(" and "));
}

void T_LNaznFrm::Chosen(const char* AField, db::TDataSet& ABook, int AID, bool ABothLinks)
{
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QString::fromLatin1(AField)).SetAsInteger(AID);
    if (ABothLinks) {
        CopyLComNaznFromSpr(AID, &ABook);
        CopyLOblNaznFromSpr(AID, &ABook);
    }
}

void T_LNaznFrm::PickInto(const char* ABook, const QString& ATable, const QString& ACaption, const char* AField, bool ABothLinks)
{
    if (ViewMode() || !HasRows(CDS_))
        return;
    db::TDataSet* book = Book(ABook);
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(book, ATable, ACaption, true, this, nullptr) || !services::SprChoice().Choose)
        return;
    Chosen(AField, *book, services::SprChoice().ID, ABothLinks);
}

void T_LNaznFrm::actLComNaznExecute()
{
    if (ViewMode() || !HasRows(CDS_))
        return;
    db::TDataSet* book = Book("SpLComNaznCDS");
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(book, QStringLiteral("SpLComNazn"),
            QStringLiteral("Классификатор типов использований (общих назначений) ЗУ"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    const int id = services::SprChoice().ID;
    Chosen("SpLComNazn_ID", *book, id, false);
    CopyLOblNaznFromSpr(id, book);
}

void T_LNaznFrm::actLOblNaznExecute()
{
    if (ViewMode() || !HasRows(CDS_))
        return;
    db::TDataSet* book = Book("SpLOblNaznCDS");
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(book, QStringLiteral("SpLOblNazn"),
            QStringLiteral("Классификатор типов использований ЗУ (по региональной/областной классификации)"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    const int id = services::SprChoice().ID;
    Chosen("SpLOblNazn_ID", *book, id, false);
    CopyLComNaznFromSpr(id, book);
}

void T_LNaznFrm::actLNaznExecute()
{
    if (ViewMode() || !HasRows(CDS_))
        return;
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(Book("SpLNaznCDS"), QStringLiteral("SpLNazn"),
            QStringLiteral("Классификатор типов использований (коэффициентов кратности) ЗУ"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    const int id = services::SprChoice().ID;
    // a coefficient the user may not use is not written
    if (!KindAllowed(id, true))
        return;
    Chosen("SpLNazn_ID", *Book("SpLNaznCDS_Lookup"), id, true);
    CanEdit(false);
}

void T_LNaznFrm::actLKNaznExecute()
{
    PickInto("SpLKNaznCDS", QStringLiteral("SpLKNazn"),
        QStringLiteral("Классификатор типов использования для кадастровой оценки"), "SpLKNazn_ID", false);
    if (HasRows(CDS_))
        RefreshLKNaznVal(false, IntOf(CDS_, QStringLiteral("SpLKNazn_ID")));
}

void T_LNaznFrm::actLZNaznExecute()
{
    PickInto("SpLZNaznCDS", QStringLiteral("SpLZNazn"), QStringLiteral("Классификатор типов использования для базовых САП"),
        "SpLZNazn_ID", true);
    if (HasRows(CDS_))
        RefreshLZNaznVal(OwnerZona(), IntOf(CDS_, QStringLiteral("SpLZNazn_ID")));
}

void T_LNaznFrm::actLZNaznNlgExecute()
{
    PickInto("SpLZNaznNlgCDS", QStringLiteral("SpLZNaznNlg"),
        QStringLiteral("Классификатор типов использования для базовых ставок земельного налога"), "SpLZNaznNlg_ID", true);
    if (HasRows(CDS_))
        RefreshLZNaznNlgVal(OwnerZona(), IntOf(CDS_, QStringLiteral("SpLZNaznNlg_ID")));
}

void T_LNaznFrm::actLZNazn1Execute()
{
    PickInto("SpLZNazn1CDS", QStringLiteral("SpLZNazn1"), QStringLiteral("Классификатор показателей среднего уровня КС"),
        "SpLZNazn1_ID", true);
    if (HasRows(CDS_))
        RefreshLZNazn1Val(OwnerZona(), IntOf(CDS_, QStringLiteral("SpLZNazn1_ID")));
}

} // namespace ormel::client::details

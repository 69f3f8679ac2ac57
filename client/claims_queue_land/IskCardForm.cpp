/*
 * Runs the card of a court claim: its own fields, three lists of participants, the embedded list
 * of stages and the claim's documents. After the common card code has the record ready, AfterInit
 * opens the detail lists for that claim, fills a new claim from its source or from the copied one,
 * and only then connects editors and buttons to them. The main row of each participant list is
 * mirrored in columns of the claim, so changes to a list are followed by SyncMainParticipants.
 * Choices from reference books and registers come back through the shared SprChoice record. Save
 * checks the participants and offers to close stages of earlier claims before it stores the card.
 */
#include "client/claims_queue_land/IskCardForm.h"

#include "client/claims_queue_land/ClaimStages.h"
#include "client/claims_queue_land/IskEtapCardForm.h"
#include "client/claims_queue_land/IskSubjListForm.h"
#include "client/forms/FieldValues.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QCheckBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::claims {

ORMEL_REGISTER_WINDOW_ENTRY(TIskCardFrm, "Init", &TIskCardFrm::Init);
const forms::TWindowRegistration<decltype(&TIskCardFrm::ObjectCard)> kIskObjectCard(
    "TIskCardFrm", "ObjectCard", &TIskCardFrm::ObjectCard);
ORMEL_REGISTER_CARD_CLASS(TIskCardFrm);

namespace {

using forms::IntOf;
using forms::TextOf;
using Self = TIskCardFrm;
using namespace forms;

// Claims belong to this register whatever list they are shown in.
constexpr int kIskReestr = 30;

// The public case-file service; the setting Claims/CaseFileBaseAddress may name another.
const char* const kDefaultCaseFileBase = "https://kad.arbitr.ru";

// Describes one kind of participant. Alias names the working list and also the number generator
// used for copied rows, DataSet the source in the data module. MirrorID and MirrorName are the
// claim's columns that repeat the list's main participant.
struct TParty {
    const char* Alias;
    const char* DataSet;
    const char* MirrorID;
    const char* MirrorName;
    const char* Count; // the label before the count
    const char* Caption; // the list dialog's
};
// The order matters: the arrays of editors, buttons and labels in the constructor,
// SetControlsEditable and RefreshSubjCount, and also FCopied, are matched to this table by index.
// A new or moved row has to be carried into all of them.
const TParty kParties[] = {
    {"IskPlaintiff", "IskPlaintiffCDS", "ist_id", "ArName", "Истец [", "Истцы"},
    {"IskRespondent", "IskRespondentCDS", "subj_id", "Name_otv", "Ответчик [", "Ответчики"},
    {"IskThirdSide", "IskThirdSideCDS", "ThirdPerson_id", "Name_ThirdPerson", "Третьи лица [", "Третьи лица"},
};

// Rows of a one-column query as integers (IDs of the subjects a claim is about).
std::vector<int> IntRows(const QString& ASQL, const services::TSQLParams& AParams)
{
    std::vector<int> ids;
    // The query must give its IDs as one comma-separated string, which is why the callers use
    // string_agg. Parts that are not numbers and zeros are dropped: "5, 0,x,7" gives 5 and 7.
    const QString text = services::GetSQLStr(ASQL, AParams);
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const int id = part.trimmed().toInt(); id != 0)
            ids.push_back(id);
    return ids;
}

QString JoinIDs(const std::vector<int>& AIDs)
{
    QStringList parts;
    for (int id : AIDs)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// A record being inserted or edited is left as it is, so this can stand before any field
// assignment. A null dataset is ignored.
void EnsureEdit(db::TDataSet* ADataSet)
{
    if (ADataSet && ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
}

// Gives 0, meaning no date, for a missing column as well as for a null value. The time of day is
// cut off, so callers compare whole days.
double DayOf(const db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsDateTime().DateOf().Value() : 0;
}

// Each row of a list in turn (AEach returns false to stop); the list stays on the row it was on.
template <typename TEach> void WalkKeeping(db::TDataSet* AList, TEach AEach)
{
    if (!AList || !AList->Active())
        return;
    // The bookmark is taken before First moves the list. During the walk the visited row is the
    // list's current row, which lets a callback use code that reads the current row, such as
    // IsStageToClose.
    const db::TBookmark b = AList->GetBookmark();
    for (AList->First(); !AList->Eof(); AList->Next())
        if (!AEach(*AList))
            break;
    // If the bookmark is no longer valid, the list stays where the walk ended.
    if (AList->BookmarkValid(b))
        AList->GotoBookmark(b);
}

// The main participant's subject of a list, 0 without one.
int MainSubj(db::TDataSet* AList, QString* AName = nullptr)
{
    int id = 0;
    // The walk stops at the first row marked "Y". Without one the result is 0 and AName is not
    // touched, so callers pass in an empty string.
    WalkKeeping(AList, [&](db::TDataSet& r) {
        if (TextOf(&r, "IsMain") != QLatin1String("Y"))
            return true;
        id = IntOf(&r, "Subj_ID");
        if (AName)
            *AName = TextOf(&r, "SubjName");
        return false;
    });
    return id;
}

// An empty or blank string counts as no value too, as happens when the user clears an editor.
bool NoValue(const Variant& AValue)
{
    return AValue.IsNull() || AValue.IsEmpty() || (AValue.Type() == VarType::String && AValue.AsString().trimmed().isEmpty());
}

// A row of a reference book the card reads (the book opened with the claim), or nothing.
db::TDataSet* BookRow(const char* ABook, int AID)
{
    db::TDataSet* book = forms::ResolveList(QString::fromLatin1(ABook));
    // The result is the shared book itself, moved to the row, not a copy. Read what is needed at
    // once, because the next Locate in the same book changes the row behind the pointer.
    return book && book->Active() && AID != 0 && book->Locate(QStringLiteral("ID"), Variant(int32_t(AID))) ? book : nullptr;
}

// A type of 0 or one that the book does not have gives false, so stages of such a type are left
// open when a claim reaches its final state.
bool StageTypeClosesOnFinal(int AType)
{
    db::TDataSet* book = BookRow("SpIskEtapCDS", AType);
    return book && TextOf(book, "NeedCloseOnFinalState").toUpper() == QLatin1String("Y");
}

QString CaseFileBase()
{
    return services::ReadConstValue(QStringLiteral("CaseFileBaseAddress"), QString::fromLatin1(kDefaultCaseFileBase));
}

} // namespace

// The declaration is built once and shared by all cards of this class. The code and name editors
// of the three participant rows use Subj_ID and SubjName, which are columns of the participant
// lists and not of the claim; the constructor therefore gives them data sources of their own. The
// empty brackets in those rows' captions are filled by RefreshSubjCount.
const TCardDecl& TIskCardFrm::Declaration()
{
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_Иск");
        c.MinWidth = 820;
        c.MinHeight = 700;
        c.MainTable = QStringLiteral("Isk");
        c.MainTab = {
            Panel(ORMEL_MEMBER(MainPanel), TLayout::Form,
                {
                    Row(QStringLiteral("Код карточки"),
                        {
                            Field(ORMEL_MEMBER(KodDBEdit), "ID").ReadOnly(),
                            Field(ORMEL_MEMBER(VeryImpCB), "VeryImp", QStringLiteral("Особо важный этап")),
                            Stretch(),
                        }),
                    Row(QStringLiteral("Описание процесса"),
                        {
                            Field(ORMEL_MEMBER(NameDBMemo), "Name").WithStretch(1),
                            Button(ORMEL_MEMBER(NameSprBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника")),
                        }),
                    Row(QStringLiteral("Номер  дела"),
                        {
                            Field(ORMEL_MEMBER(DeloNumDBEdit), "DeloNum").WithStretch(1),
                            Button(ORMEL_MEMBER(CaseFileBtn), QStringLiteral("Картотека дел"))
                                .WithHint(QStringLiteral("Открыть в картотеке арбитражных дел")),
                        }),
                    Row(QStringLiteral("Дата начала"),
                        {
                            Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat").OfKind(ui::TValueKind::vkDate),
                            Label(QStringLiteral("Дата окончания")),
                            Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat").OfKind(ui::TValueKind::vkDate),
                        }),
                    Row(QStringLiteral("Состояние"),
                        {
                            Field(ORMEL_MEMBER(StateDBLEdit), "SpIskState_ID").List("SpIskStateCDS").WithStretch(1),
                            Button(ORMEL_MEMBER(StateSprBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника")),
                        }),
                    Row(QStringLiteral("Результат"),
                        {
                            Field(ORMEL_MEMBER(ResultDBLEdit), "SpIskResult_ID").List("SpIskResultCDS").WithStretch(1),
                            Button(ORMEL_MEMBER(ResultSprBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника")),
                        }),
                    Row(QStringLiteral("Категория"),
                        {
                            Field(ORMEL_MEMBER(KatDBLEdit), "SpIskKat_id").List("SpIskKatCDS").WithStretch(1),
                            Button(ORMEL_MEMBER(KatSprBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника")),
                        }),
                    Row(QStringLiteral("Истец []"),
                        {
                            Field(ORMEL_MEMBER(PlaintiffEdit), "Subj_ID"),
                            Field(ORMEL_MEMBER(PlaintiffDBEdit), "SubjName").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(PlaintiffBtn), QStringLiteral("...")).WithHint(QStringLiteral("Список истцов")),
                            Button(ORMEL_MEMBER(PlaintiffCardBtn), QStringLiteral("Карточка"))
                                .WithHint(QStringLiteral("Открыть карточку истца")),
                        })
                        .CaptionAs(ORMEL_MEMBER(PlaintiffLabel)),
                    Row(QStringLiteral("Ответчик []"),
                        {
                            Field(ORMEL_MEMBER(RespondentEdit), "Subj_ID"),
                            Field(ORMEL_MEMBER(RespondentDBEdit), "SubjName").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(RespondentBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Список ответчиков")),
                            Button(ORMEL_MEMBER(RespondentCardBtn), QStringLiteral("Карточка"))
                                .WithHint(QStringLiteral("Открыть карточку ответчика")),
                        })
                        .CaptionAs(ORMEL_MEMBER(RespondentLabel)),
                    Row(QStringLiteral("Третьи лица []"),
                        {
                            Field(ORMEL_MEMBER(ThirdSideEdit), "Subj_ID"),
                            Field(ORMEL_MEMBER(ThirdSideDBEdit), "SubjName").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(ThirdSideBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Список третьих лиц")),
                            Button(ORMEL_MEMBER(ThirdSideCardBtn), QStringLiteral("Карточка"))
                                .WithHint(QStringLiteral("Открыть карточку третьего лица")),
                        })
                        .CaptionAs(ORMEL_MEMBER(ThirdSideLabel)),
                    Row(QStringLiteral("Договор"),
                        {
                            Field(ORMEL_MEMBER(ArendaIDDBEdit), "arenda_id"),
                            Button(ORMEL_MEMBER(ArendaBtn), QStringLiteral("Договор")),
                            Field(ORMEL_MEMBER(DogNumDBEdit), "DogNum").ReadOnly().WithStretch(1),
                        }),
                    Row(QStringLiteral("Объект"),
                        {
                            Field(ORMEL_MEMBER(ObjIDDBEdit), "Obj_ID"),
                            Button(ORMEL_MEMBER(ChooseObjBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из списка")),
                            Button(ORMEL_MEMBER(ObjCardBtn), QStringLiteral("Карточка объекта")),
                            Field(ORMEL_MEMBER(ObjNameDBEdit), "ObjName").ReadOnly().WithStretch(1),
                        }),
                    Field(ORMEL_MEMBER(ObjAdrDBMemo), "ObjAdr", QStringLiteral("Адрес")).ReadOnly(),
                    Row(QStringLiteral("МЗК"),
                        {
                            Field(ORMEL_MEMBER(ZkNameDBEdit), "zkName").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(ZkCardBtn), QStringLiteral("Карточка"))
                                .WithHint(QStringLiteral("Открыть карточку МЗК")),
                        })
                        .CaptionAs(ORMEL_MEMBER(ZkLabel)),
                    Row(QStringLiteral("Взыскание зад-ти с"),
                        {
                            Field(ORMEL_MEMBER(ZadolgBegDatDBEdit), "ZadolgBegDat").OfKind(ui::TValueKind::vkDate),
                            Label(QStringLiteral("по")),
                            Field(ORMEL_MEMBER(ZadolgEndDatDBEdit), "ZadolgEndDat").OfKind(ui::TValueKind::vkDate),
                        }),
                    Row(QStringLiteral("Взыскание пени/штрафов  с"),
                        {
                            Field(ORMEL_MEMBER(PenaltyBegDatDBEdit), "PenaltyBegDat").OfKind(ui::TValueKind::vkDate),
                            Label(QStringLiteral("по")),
                            Field(ORMEL_MEMBER(PenaltyEndDatDBEdit), "PenaltyEndDat").OfKind(ui::TValueKind::vkDate),
                        }),
                    Field(ORMEL_MEMBER(UserDBLEdit), "AdmUsers_ID", QStringLiteral("Исполнитель")).List("rUsersCDS", "FullName"),
                    Field(ORMEL_MEMBER(PrimDBMemo), "prim", QStringLiteral("Примечание")),
                    Field(ORMEL_MEMBER(DopInfoDBMemo), "DopInfo", QStringLiteral("Доп. информация")),
                }),
            // the stage list goes here (InitEtapForm)
            Group(ORMEL_MEMBER(StagePanel), QStringLiteral("Этапы претензионной работы юридического отдела"), TLayout::Vertical,
                {}),
        };
        // the claim's own documents, filled when the page is first shown
        c.Pages = {
            Page(ORMEL_MEMBER(DocsTab), QStringLiteral("Документы"),
                {DockPanel(QStringLiteral("Docs"), QStringLiteral("Документы"), QStringLiteral("T_DocFrm"))}),
        };
        // A claim made as a copy starts without the case number and the end date of the one it was
        // copied from.
        c.NotCopied = {QStringLiteral("DeloNum"), QStringLiteral("EndDat")};
        return c;
    }();
    return d;
}

TIskCardFrm::TIskCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
{
    // BuildForm creates the widgets and sets the member pointers used in the rest of the
    // constructor, so nothing below may move above it.
    BuildForm();
    setObjectName(QStringLiteral("IskCardFrm"));
    Generator = QStringLiteral("Isk");
    IsOwnerForm = true;
    // The button shows only the host of the configured address, so it names whichever service the
    // setting points to.
    CaseFileBtn->setText(QUrl(CaseFileBase()).host());
    QObject::connect(CaseFileBtn, &QPushButton::clicked, this, [this] { CaseFileBtnClick(); });
    QObject::connect(ZkCardBtn, &QPushButton::clicked, this, [this] { ZkCardBtnClick(); });
    // the inspection a claim arose from is shown only where land control is on
    const bool zk = services::HasServices()
        && services::ReadConstValue(QStringLiteral("zkEnabled"), QStringLiteral("N"), true).trimmed() == QLatin1String("Y");
    for (QWidget* w : std::initializer_list<QWidget*> {ZkLabel, ZkNameDBEdit, ZkCardBtn})
        w->setVisible(zk);
    ui::TOrmelDataEditor* const codes[] = {PlaintiffEdit, RespondentEdit, ThirdSideEdit};
    ui::TOrmelDataEditor* const names[] = {PlaintiffDBEdit, RespondentDBEdit, ThirdSideDBEdit};
    QPushButton* const lists[] = {PlaintiffBtn, RespondentBtn, ThirdSideBtn};
    QPushButton* const cards[] = {PlaintiffCardBtn, RespondentCardBtn, ThirdSideCardBtn};
    for (size_t i = 0; i < std::size(kParties); ++i) {
        // The data sources start without a dataset, because the participant lists are opened
        // later; AfterInit connects them. For the same reason the handlers below capture the alias
        // and look the list up when they run, instead of keeping a pointer to it.
        FPartyDS[i] = std::make_unique<db::TDataSource>();
        codes[i]->SetDataSource(FPartyDS[i].get());
        names[i]->SetDataSource(FPartyDS[i].get());
        const QString alias = QString::fromLatin1(kParties[i].Alias);
        codes[i]->OnValidate = [this, alias](QObject*, Variant& AValue, QString& AError, bool& AValid) {
            SubjPropertiesValidate(Participants(alias), AValue, AError, AValid);
        };
        const QString caption = QString::fromLatin1(kParties[i].Caption);
        QObject::connect(lists[i], &QPushButton::clicked, this, [this, alias, caption] { ShowSubjList(alias, caption); });
        QObject::connect(cards[i], &QPushButton::clicked, this, [this, alias] { SubjCard(Participants(alias)); });
    }
    // Three editors can bring the claim to its final state, and each handler passes the value
    // being entered in place of the stored one. The state editor gives the new state with the
    // stored end date, the end date editor the new date with the stored state. The result editor
    // changes neither, so both come from the claim. Clearing the end date starts no check.
    StateDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
        CheckFinalState(NoValue(AValue) ? 0 : AValue.AsInteger(), DayOf(*CDS, "EndDat"));
    };
    ResultDBLEdit->OnValidate
        = [this](QObject*, Variant&, QString&, bool&) { CheckFinalState(IntOf(CDS, "SpIskState_ID"), DayOf(*CDS, "EndDat")); };
    EndDatDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
        if (!NoValue(AValue))
            CheckFinalState(IntOf(CDS, "SpIskState_ID"), AValue.AsDateTime().DateOf().Value());
    };
    KatDBLEdit->OnValidate
        = [this](QObject*, Variant& AValue, QString&, bool&) { SetCadCostVisible(NoValue(AValue) ? 0 : AValue.AsInteger()); };
    ArendaIDDBEdit->OnValidate
        = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) { ContractCodeValidate(AValue, AError, AValid); };
    ObjIDDBEdit->OnValidate
        = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) { ObjCodeValidate(AValue, AError, AValid); };
    QObject::connect(NameSprBtn, &QPushButton::clicked, this, [this] { NameSprBtnClick(); });
    QObject::connect(StateSprBtn, &QPushButton::clicked, this, [this] { BookBtnClick(StateSprBtn); });
    QObject::connect(ResultSprBtn, &QPushButton::clicked, this, [this] { BookBtnClick(ResultSprBtn); });
    QObject::connect(KatSprBtn, &QPushButton::clicked, this, [this] { BookBtnClick(KatSprBtn); });
    // without a contract the button offers the three kinds of contract to choose from
    ContractKindMenu = new QMenu(this);
    // Each menu entry carries the number of the register whose contracts ChooseContract then
    // lists. The number is captured by value, as the loop variable is gone when the entry is
    // clicked.
    for (const auto& [caption, reestr] : {std::pair {"Недвижимость", 115}, {"Земля", 170}, {"Прочие доходы", 145}})
        QObject::connect(ContractKindMenu->addAction(QString::fromUtf8(caption)), &QAction::triggered, this,
            [this, r = reestr] { ChooseContract(r); });
    QObject::connect(ArendaBtn, &QPushButton::clicked, this, [this] { ArendaBtnClick(); });
    ObjKindMenu = new QMenu(this);
    for (const auto& [caption, premises] : {std::pair {"Недвижимость", true}, {"Земля", false}})
        QObject::connect(ObjKindMenu->addAction(QString::fromUtf8(caption)), &QAction::triggered, this,
            [this, p = premises] { ChooseObject(p); });
    QObject::connect(ChooseObjBtn, &QPushButton::clicked, this, [this] {
        if (!ChooseObjBtn->isEnabled())
            return;
        // When the claim already has an object, the server names its register, and query kind 2
        // opens the list of premises, any other kind the list of land. Without an object the user
        // picks the kind from the menu.
        if (const int id = IntOf(CDS, "Obj_ID"); id != 0)
            ChooseObject(
                services::ReestrQueryKind(
                    services::Services().AppServer().Call(QStringLiteral("GetReestrByObjectID"), int32_t(id)).AsInteger())
                == 2);
        else
            ObjKindMenu->popup(QCursor::pos());
    });
    QObject::connect(ObjCardBtn, &QPushButton::clicked, this, [this] {
        if (const int id = IntOf(CDS, "Obj_ID"); id != 0 && ObjCardBtn->isEnabled())
            services::ShowObjectCard(id, 0, 1);
    });
}

void TIskCardFrm::NameSprBtnClick()
{
    if (!NameSprBtn->isEnabled() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // SprChoice is shared by all choosers, so Choose is cleared before the book opens; otherwise
    // an earlier choice would pass for a new one. The other choosers in this card follow the same
    // pattern.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpIskNameCDS")), QStringLiteral("SpIskName"),
            QStringLiteral("Шаблоны описаний исковых процессов"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    // Only the text is taken from the template, with no link to the book's row. It is then
    // selected as a whole, so typing replaces it at once.
    const Variant name = services::SprChoice().Name;
    EnsureEdit(CDS);
    CDS->FieldByName(QStringLiteral("Name")).SetValue(name);
    NameDBMemo->setFocus();
    if (auto* text = qobject_cast<QPlainTextEdit*>(NameDBMemo->InnerWidget()))
        text->selectAll();
}

// One handler serves three buttons: the table below ties each to its editor, book dataset, table
// and window caption. A further book needs a row here and a connection in the constructor.
void TIskCardFrm::BookBtnClick(QPushButton* AButton)
{
    if (!AButton->isEnabled() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    struct Book {
        QPushButton* Button;
        ui::TOrmelDBLookupComboBox* Editor;
        const char *DataSet, *Table, *Caption;
    } const books[] = {
        {StateSprBtn, StateDBLEdit, "SpIskStateCDS", "SpIskState", "Классификатор состояний искового процесса"},
        {ResultSprBtn, ResultDBLEdit, "SpIskResultCDS", "SpIskResult", "Классификатор результатов исковых процессов"},
        {KatSprBtn, KatDBLEdit, "SpIskKatCDS", "SpIskKat", "Категории исковых процессов"},
    };
    for (const Book& b : books) {
        if (b.Button != AButton)
            continue;
        services::SprChoice().Choose = false;
        if (!services::ShowSpr(&services::RefBookDataSet(QString::fromLatin1(b.DataSet)), QString::fromLatin1(b.Table),
                QString::fromUtf8(b.Caption), true, this, b.Editor)
            || !services::SprChoice().Choose)
            return;
        // A choice made through the book is followed by the same steps as one made in the editor:
        // a new state may close stages, a new category may show or hide the cadastral cost. A
        // result needs no step here.
        if (AButton == StateSprBtn)
            CheckFinalState(services::SprChoice().ID, DayOf(*CDS, "EndDat"));
        else if (AButton == KatSprBtn)
            SetCadCostVisible(IntOf(CDS, "SpIskKat_id"));
        return;
    }
}

void TIskCardFrm::ArendaBtnClick()
{
    if (!ArendaBtn->isEnabled() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // What the button does depends on the claim. Without a contract it offers the kinds of
    // contract in a menu below itself. With one, modes 1 and 7 only show the contract's card,
    // while the other modes open the list of the register that the server names for this contract.
    const int id = IntOf(CDS, "arenda_id");
    if (id == 0) {
        ContractKindMenu->popup(ArendaBtn->mapToGlobal(QPoint(0, ArendaBtn->height())));
        return;
    }
    const int mode = Mode();
    if (mode == 1 || mode == 7) {
        services::ShowObjectCard(id, 0, 1);
        return;
    }
    ChooseContract(services::Services().AppServer().Call(QStringLiteral("GetReestrByObjectID"), int32_t(id)).AsInteger());
}

// Opens the contract list of one register and takes over the chosen contract. In modes 1 and 7 the
// list is opened for viewing only and nothing is written to the claim. A register of 0, meaning
// that none was found, ends the call at once.
void TIskCardFrm::ChooseContract(int AReestr)
{
    if (AReestr == 0 || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const int current = IntOf(CDS, "arenda_id");
    const bool choose = Mode() != 1 && Mode() != 7;
    services::TReestrMenuItem item;
    services::GetReestrItemByReestrID(AReestr, QString(), item);
    services::SprChoice().Choose = false;
    // with a contract the list shows that contract alone, under its code; only its key goes into the text
    const QString where = current != 0 ? QStringLiteral("M.ID = ") + QString::number(current) : QString();
    const QString filter = current != 0 ? QStringLiteral("Код") : QString();
    services::ShowUArendaSpis(&item, current, choose, where, filter);
    if (choose && services::SprChoice().Choose && services::SprChoice().ID != 0)
        TakeContract(services::SprChoice());
    // Run even when nothing was chosen. The state of the contract and object buttons depends on
    // the IDs now in the claim.
    SetControlsEditable();
}

void TIskCardFrm::ChooseObject(bool APremises)
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const bool choose = Mode() != 1 && Mode() != 7;
    const int current = IntOf(CDS, "Obj_ID");
    services::SprChoice().Choose = false;
    if (APremises)
        services::ShowAppartSpis(
            services::GetReestrItemByWorkName(QStringLiteral("sAppart")), current, choose, QString(), QString());
    else
        services::ShowLandSpis(services::GetReestrItemByWorkName(QStringLiteral("sLand")), current, choose, QString(), QString());
    // Besides a cancelled choice this also stops a choice without an ID, so the claim never gets
    // an object of 0 from here.
    if (!choose || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    EnsureEdit(CDS);
    // The ID has to be in the claim before RefreshObjInfo runs, because that method reads it from
    // there to fetch the name and address.
    CDS->FieldByName(QStringLiteral("Obj_ID")).SetAsInteger(services::SprChoice().ID);
    RefreshObjInfo();
    SetControlsEditable();
}

TIskCardFrm::~TIskCardFrm() = default;

// Prepares the card's context and passes the record to InitCard. The parameters have the names of
// members and hide them, hence the "this->" in the assignments. CDS below is therefore the
// caller's dataset, not the card's own. The claim is always opened under register 30, whatever
// list it comes from.
bool TIskCardFrm::Init(db::TDataSet* FromCDS, db::TDataSet* CDS, int IsFromCard, int Mode, int InitID, db::TDataSet* DocsCDS,
    int InitDocID, bool ReInit)
{
    this->FromCDS = FromCDS;
    this->DocsCDS = DocsCDS;
    this->InitDocID = InitDocID;
    this->IsFromCard = IsFromCard;
    this->InitID = InitID;
    // Moves the caller's dataset to the requested claim only when it stands on another one. An
    // InitID of 0 leaves the current row as it is.
    if (CDS && InitID != 0 && CDS->Active() && IntOf(CDS, "ID") != InitID)
        CDS->Locate(QStringLiteral("ID"), Variant(int32_t(InitID)));
    // Mode 4 copies the current claim. With no claim to copy it turns into mode 3, and the card
    // opens as a plain new claim.
    if (Mode == 4 && (!CDS || !CDS->Active() || CDS->IsEmpty() || CDS->Eof()))
        Mode = 3;
    forms::TCardInit init;
    init.CDS = CDS;
    init.Reestr = kIskReestr;
    init.Mode = Mode;
    init.ReInit = ReInit;
    return InitCard(init);
}

// Opens the card on a row supplied by the caller. The row must already stand on the requested
// claim: nothing is searched for here, and a closed, empty or different row is refused with false.
bool TIskCardFrm::ObjectCard(int ObjID, int, int, int Mode, db::TDataSet* Row)
{
    if (!Row || !Row->Active() || Row->IsEmpty() || IntOf(Row, "ID") != ObjID)
        return false;
    return Init(nullptr, Row, -1, Mode, ObjID, nullptr, 0, false);
}

QString TIskCardFrm::CardCaption() const
{
    switch (Mode()) {
    case 2: return QStringLiteral("Изменение атрибутов искового процесса");
    case 3:
    case 4: return QStringLiteral("Добавление искового процесса");
    default: return QStringLiteral("Карточка этапов претензионной работы юридического отдела");
    }
}

// State 1 is set only if the reference book has it, so a new claim never points to a state that is
// absent there. The current user becomes the person in charge.
void TIskCardFrm::InitNewRecord()
{
    InitID = IntOf(CDS, "ID");
    if (forms::ResolveList(QStringLiteral("SpIskStateCDS"))
        && forms::ResolveList(QStringLiteral("SpIskStateCDS"))->Locate(QStringLiteral("ID"), Variant(int32_t(1))))
        CDS->FieldByName(QStringLiteral("SpIskState_ID")).SetAsInteger(1);
    if (services::HasServices())
        CDS->FieldByName(QStringLiteral("AdmUsers_ID")).SetAsInteger(services::Services().UserID);
}

db::TDataSet* TIskCardFrm::Participants(const QString& AAlias)
{
    return DetailDataSet(AAlias);
}

// Creates the working lists of participants and stages on first use and loads them for the claim
// shown. They are reached later by alias, through Participants, Stages and DetailDataSet.
void TIskCardFrm::OpenDetails(bool AReInit)
{
    if (!CDS || !services::HasServices())
        return;
    const Variant key = CDS->FieldByName(QStringLiteral("ID")).Value();
    auto open = [&](const char* AAlias, const char* ASource, const char* AParam) {
        db::TDataSet* ds = DetailDataSet(QString::fromLatin1(AAlias));
        if (!ds)
            ds = CreateDetailDataSet(&services::Services().DataSets().ClientDataSet(QString::fromLatin1(ASource)),
                QString::fromLatin1(AAlias), this, true, false, true, 0, false);
        // the card's working copies follow the claim shown, not the data module's master
        if (AReInit || !ds->Active() || ds->IsEmpty() || IntOf(ds, "Isk_ID") != key.AsInteger())
            services::OpenDataSetWithParam(ds, key, QString::fromLatin1(AParam), true);
    };
    // The participant lists take the claim's key under the parameter Isk_ID, the stage list takes
    // the same key under ID.
    for (const TParty& p : kParties)
        open(p.Alias, p.DataSet, "Isk_ID");
    open("IskEtap", "_IskEtapCardCDS", "ID");
}

// Embeds the stage list, or only refreshes its rights when it already shows the same stages in the
// same mode.
void TIskCardFrm::InitEtapForm()
{
    const int mode = Mode();
    // The stage list is expected to hold mode 3 where the card is in mode 4, so a copied claim is
    // compared as a new one. Without this conversion the list would be set up anew on each call
    // for a copy.
    if (EtapFrm && EtapFrm->Mode() == (mode == 4 ? 3 : mode) && EtapFrm->Stages() == Stages()) {
        EtapFrm->_CanEdit();
        return;
    }
    if (!EtapFrm) {
        EtapFrm = new T_IskEtapCardFrm(this, StagePanel);
        // Adding it to the layout makes it a child of the panel, and Qt deletes it along with the
        // panel.
        StagePanel->layout()->addWidget(EtapFrm);
    }
    EtapFrm->Init(FromCDS, CDS, InitDocID, DocsCDS, mode, IsFromCard, kIskReestr, Participants(QStringLiteral("IskThirdSide")),
        Participants(QStringLiteral("IskPlaintiff")), Participants(QStringLiteral("IskRespondent")), Stages());
}

void TIskCardFrm::InitDocForm()
{
    if (!DocsTab || !CanEmbedDetailForm(QStringLiteral("Docs")))
        return;
    // The wait cursor is tied to this object's lifetime and ends when the method returns.
    services::THourGlass wait;
    InitDetailForm(QStringLiteral("Docs"));
}

// The documents page is filled only when first needed, so a caller that wants the documents
// earlier makes it load here. The result can still be null when the page cannot be embedded.
db::TDataSet* TIskCardFrm::ClaimDocuments()
{
    if (!DetailDataSet(QStringLiteral("Docs")))
        InitDocForm();
    return DetailDataSet(QStringLiteral("Docs"));
}

// Completes the card once its record is ready. The steps depend on each other: participants to be
// copied are read before the lists are reloaded, lists are opened before anything is added to
// them, and the stage list must exist before the cadastral cost setting can reach it. Counts and
// button states come last, as they read the finished lists.
void TIskCardFrm::AfterInit()
{
    const bool fresh = Mode() == 3 || Mode() == 4;
    if (Mode() == 4) {
        // The lists still hold the participants of the claim being copied. OpenDetails below
        // reloads them under the new claim's key, so the rows are kept in memory first and written
        // back by CopyParticipants.
        FCopied.clear();
        for (const TParty& p : kParties) {
            std::vector<TIskSubjRec> rows;
            if (db::TDataSet* list = Participants(QString::fromLatin1(p.Alias)); list && list->Active())
                for (list->First(); !list->Eof(); list->Next())
                    rows.push_back({IntOf(list, "Subj_ID"), TextOf(list, "SubjName"), TextOf(list, "IsMain")});
            FCopied.push_back(std::move(rows));
        }
    }
    OpenDetails(FirstInit() || fresh);
    // Defaults are written only to a new claim whose record is open for changes. A plain new claim
    // gets its automatic plaintiff and the data of the source row; a copy gets the copied
    // participants instead.
    if (fresh && CDS && (CDS->State() == db::dsInsert || CDS->State() == db::dsEdit)) {
        if (Mode() == 3) {
            AddAutoPlaintiff();
            FillFromSource();
        } else
            CopyParticipants();
    }
    // Only now do the lists exist under their aliases, so the code and name editors can be
    // connected to them.
    for (size_t i = 0; i < std::size(kParties); ++i)
        FPartyDS[i]->SetDataSet(Participants(QString::fromLatin1(kParties[i].Alias)));
    // The base comes from the source row when that has such a column, and is 0 otherwise.
    AdmSpBase_ID
        = FromCDS && FromCDS->Active() && FromCDS->FindField(QStringLiteral("SpBase_ID")) ? IntOf(FromCDS, "SpBase_ID") : 0;
    InitEtapForm();
    // a copy takes over the copied claim's documents, so their page is filled at once
    if (Mode() == 4 || (PageControl && PageControl->currentWidget() == DocsTab))
        InitDocForm();
    SetCadCostVisible(IntOf(CDS, "SpIskKat_id"));
    RefreshSubjCount();
    SetControlsEditable(); // the lists are open only now
}

void TIskCardFrm::AfterReInitCanCard(bool)
{
    SetControlsEditable();
}

// Sets what can be typed and pressed from the mode, the user's rights and the data present. It is
// called again after each change of participants, contract or object, because several buttons
// depend on whether a list has rows or the claim has an ID.
void TIskCardFrm::SetControlsEditable()
{
    const int mode = Mode();
    // Modes 1 and 7 are for viewing. In the other modes there must also be a claim and the right
    // to change it.
    const bool edit = mode != 1 && mode != 7 && CDS && CDS->Active() && !CDS->IsEmpty() && CanEditCard();
    if (EtapFrm)
        EtapFrm->_CanEdit();
    ZkNameDBEdit->SetReadOnly(true);
    ZkCardBtn->setEnabled(CDS && CDS->Active() && !CDS->IsEmpty() && IntOf(CDS, "zkMain_ID") != 0);
    CaseFileBtn->setEnabled(true);
    ui::TOrmelDataEditor* const codes[] = {PlaintiffEdit, RespondentEdit, ThirdSideEdit};
    QPushButton* const lists[] = {PlaintiffBtn, RespondentBtn, ThirdSideBtn};
    QPushButton* const cards[] = {PlaintiffCardBtn, RespondentCardBtn, ThirdSideCardBtn};
    for (size_t i = 0; i < std::size(kParties); ++i) {
        db::TDataSet* list = Participants(QString::fromLatin1(kParties[i].Alias));
        const bool rows = list && list->Active() && !list->IsEmpty();
        codes[i]->SetReadOnly(!edit);
        // A list with rows can be opened in viewing modes too. The card button needs, beyond that,
        // a current row with a subject; while editing it stays enabled, since on an empty list it
        // adds a participant.
        lists[i]->setEnabled(edit || rows);
        cards[i]->setEnabled(edit || (rows && IntOf(list, "Subj_ID") != 0));
    }
    // a typed code is looked up in an edit mode only
    ArendaIDDBEdit->SetReadOnly(!edit);
    ObjIDDBEdit->SetReadOnly(!edit);
    for (QPushButton* b : {NameSprBtn, StateSprBtn, ResultSprBtn, KatSprBtn})
        b->setEnabled(edit);
    const bool shown = CDS && CDS->Active() && !CDS->IsEmpty();
    const bool open = shown && mode != 1 && mode != 7;
    ArendaBtn->setEnabled(open || (shown && IntOf(CDS, "arenda_id") != 0));
    ChooseObjBtn->setEnabled(open || (shown && IntOf(CDS, "Obj_ID") != 0));
    ObjCardBtn->setEnabled(shown && IntOf(CDS, "Obj_ID") != 0);
}

void TIskCardFrm::RefreshSubjCount()
{
    QLabel* const labels[] = {PlaintiffLabel, RespondentLabel, ThirdSideLabel};
    for (size_t i = 0; i < std::size(kParties); ++i) {
        db::TDataSet* list = Participants(QString::fromLatin1(kParties[i].Alias));
        const int count = list && list->Active() ? list->RecordCount() : 0;
        // The label text in the table ends with an open bracket, so two plaintiffs give "Истец
        // [2]". A missing or closed list counts as 0.
        labels[i]->setText(QString::fromUtf8(kParties[i].Count) + QString::number(count) + QStringLiteral("]"));
    }
}

int TIskCardFrm::GetMainSubjID(db::TDataSet* SubjCDS)
{
    return MainSubj(SubjCDS);
}

QString TIskCardFrm::GetMainSubjName(db::TDataSet* SubjCDS)
{
    QString name;
    MainSubj(SubjCDS, &name);
    return name;
}

// Lets the user pick a subject, offering first those connected with the claim's contract or,
// without a contract, with its object. SubjID and SubjName are written only when the result is
// true.
bool TIskCardFrm::ChooseSubj(db::TDataSet* SubjCDS, int& SubjID, QString& SubjName)
{
    std::vector<int> have;
    // Subjects already in the list are collected so that they are not offered a second time.
    WalkKeeping(SubjCDS, [&](db::TDataSet& r) {
        if (const int id = IntOf(&r, "Subj_ID"); id != 0)
            have.push_back(id);
        return true;
    });
    std::vector<int> offered;
    QString caption;
    const int contract = IntOf(CDS, "arenda_id"), obj = IntOf(CDS, "Obj_ID");
    if (contract != 0) {
        offered = IntRows(QStringLiteral("select string_agg(Subj_ID::text, ',' order by ID) from ArSubj where Key_ID = :ID"),
            {{QStringLiteral("ID"), Variant(int32_t(contract))}});
        caption = QStringLiteral("Субъекты договора");
    } else if (obj != 0) {
        offered = IntRows(QStringLiteral("select string_agg(SpOwner_ID::text, ',' order by ID) from Owners where Key_ID = :ID"),
            {{QStringLiteral("ID"), Variant(int32_t(obj))}});
        caption = QStringLiteral("Субъекты объекта");
    }
    std::erase_if(offered, [&have](int AID) { return std::find(have.begin(), have.end(), AID) != have.end(); });
    // The subject from the Velko_ID setting joins a restricted choice only, and only if it is in
    // neither list. With contract subjects 5 and 8, 5 already entered and 12 in the setting, the
    // condition becomes "M.ID in (8,12)".
    if (!offered.empty()) {
        const int velko = services::ReadConstValue(QStringLiteral("Velko_ID")).toInt();
        if (velko != 0 && std::find(have.begin(), have.end(), velko) == have.end()
            && std::find(offered.begin(), offered.end(), velko) == offered.end())
            offered.push_back(velko);
    }
    // When nothing is left to offer there is no condition and no caption, and the whole register
    // is shown. This also avoids an empty "in ()", which is not valid SQL.
    const QString where = offered.empty() ? QString() : QStringLiteral("M.ID in (") + JoinIDs(offered) + QStringLiteral(")");
    services::SprChoice().Choose = false;
    if (!services::ShowUrFizSpis(
            services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), 0, true, where, offered.empty() ? QString() : caption)
        || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return false;
    SubjID = services::SprChoice().ID;
    SubjName = services::SprChoice().FullName.AsString();
    if (SubjName.isEmpty())
        SubjName = services::SprChoice().Name.AsString();
    return true;
}

// Adds a participant to one of the lists. A SubjID of 0 asks the user to choose, and a known ID
// without a name has the name looked up. False means that no row was added: the list was not open,
// the choice was cancelled or the subject was not found.
bool TIskCardFrm::AddSubj(db::TDataSet* SubjCDS, int SubjID, const QString& SubjName)
{
    if (!SubjCDS || !SubjCDS->Active() || !CDS)
        return false;
    QString name = SubjName;
    if (SubjID == 0 && !ChooseSubj(SubjCDS, SubjID, name))
        return false;
    if (name.isEmpty()) {
        QString full, shortName, inn;
        if (!services::FindUrFizByID(SubjID, full, shortName, inn, true))
            return false;
        name = full.isEmpty() ? shortName : full;
    }
    SubjCDS->CheckBrowseMode();
    // Must be read before Append, since the list then has a new row. The first participant becomes
    // the main one, later ones do not.
    const bool first = SubjCDS->IsEmpty();
    SubjCDS->Append();
    if (SubjCDS->FieldByName(QStringLiteral("ID")).IsNull()) {
        // The number generator goes by the table's name, so a dataset called IskPlaintiffCDS draws
        // from IskPlaintiff. A row that already has an ID keeps it.
        QString table = SubjCDS->Name();
        if (table.endsWith(QLatin1String("CDS")))
            table.chop(3);
        SubjCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(services::GetGenValue(table, true));
    }
    SubjCDS->FieldByName(QStringLiteral("Isk_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    SubjCDS->FieldByName(QStringLiteral("Subj_ID")).SetAsInteger(SubjID);
    SubjCDS->FieldByName(QStringLiteral("SubjName")).SetAsString(name);
    SubjCDS->FieldByName(QStringLiteral("IsMain")).SetAsString(first ? QStringLiteral("Y") : QStringLiteral("N"));
    SubjCDS->Post();
    // The row must be posted first: the mirrored columns, the counts and the buttons are all
    // worked out from the list's contents.
    SyncMainParticipants();
    RefreshSubjCount();
    SetControlsEditable();
    return true;
}

bool TIskCardFrm::EditSubj(db::TDataSet* SubjCDS, int SubjID, const QString& SubjName)
{
    if (!SubjCDS || !SubjCDS->Active())
        return false;
    // With no row to change, the subject is added as the first participant and so becomes the main
    // one.
    if (SubjCDS->IsEmpty())
        return AddSubj(SubjCDS, SubjID, SubjName);
    QString name = SubjName;
    if (SubjID == 0 && !ChooseSubj(SubjCDS, SubjID, name))
        return false;
    // Only the subject and its name change. The row keeps its ID and its IsMain mark, so replacing
    // the main participant leaves the new subject as the main one.
    EnsureEdit(SubjCDS);
    SubjCDS->FieldByName(QStringLiteral("Subj_ID")).SetAsInteger(SubjID);
    SubjCDS->FieldByName(QStringLiteral("SubjName")).SetAsString(name);
    SubjCDS->Post();
    SyncMainParticipants();
    RefreshSubjCount();
    SetControlsEditable();
    return true;
}

void TIskCardFrm::DelSubj(db::TDataSet* SubjCDS)
{
    if (!SubjCDS || !SubjCDS->Active() || SubjCDS->IsEmpty())
        return;
    // Removes the current row. None of the remaining rows is made the main one here; if the main
    // row was removed, SyncMainParticipants clears the mirrored columns of the claim.
    SubjCDS->Delete();
    SyncMainParticipants();
    RefreshSubjCount();
    SetControlsEditable();
}

void TIskCardFrm::SubjCard(db::TDataSet* SubjCDS)
{
    if (!SubjCDS || !SubjCDS->Active())
        return;
    // On an empty list the button adds a participant instead, but only while the card can be
    // saved.
    if (SubjCDS->IsEmpty()) {
        if (SaveBtn->isEnabled())
            AddSubj(SubjCDS, 0, QString());
        return;
    }
    if (const int id = IntOf(SubjCDS, "Subj_ID"); id != 0)
        services::ShowObjectCard(id, 0, 1);
}

// Handles a code typed into a participant's editor. An empty code removes the current row, a known
// one replaces its subject. AValid ends up false on every path, because the list's row is written
// here and not by the editor; only real mistakes set AError.
void TIskCardFrm::SubjPropertiesValidate(db::TDataSet* SubjCDS, Variant& AValue, QString& AError, bool& AValid)
{
    const QString code = NoValue(AValue) ? QString() : AValue.AsString().trimmed();
    if (code.isEmpty()) {
        DelSubj(SubjCDS);
        AValid = false; // the editor shows the row that is current now
        return;
    }
    bool ok = false;
    const int id = code.toInt(&ok);
    if (!ok) {
        AError = QStringLiteral("\"") + code + QStringLiteral("\" не является допустимым целым числом");
        AValid = false;
        return;
    }
    QString full, name, inn;
    if (!services::FindUrFizByID(id, full, name, inn, false)) {
        AError = QStringLiteral("Субъект с кодом ") + code + QStringLiteral(" в Базе не найден!\r\n\r\nДля отмены нажмите ESC!");
        AValid = false;
        return;
    }
    // the list's row takes the subject; the value written after it is the same
    EditSubj(SubjCDS, id, full.isEmpty() ? name : full);
    AValid = false;
}

bool TIskCardFrm::AddSubj(const QString& AAlias, int ASubjID)
{
    // The check for 0 keeps this overload from opening the selection window, which the other
    // AddSubj does when it gets no ID.
    return ASubjID != 0 && AddSubj(Participants(AAlias), ASubjID, QString());
}

// The setting AutoAddIskPlaintiff decides who is entered in a new claim. PREVIOUS takes the main
// plaintiff of the user's newest other claim and falls back to Velko_ID when there is none.
// VELKO_ID takes that setting directly. Any other value gives 0, and nobody is added.
int TIskCardFrm::GetAutoPlaintiff()
{
    const QString kind = services::ReadConstValue(QStringLiteral("AutoAddIskPlaintiff"), QString(), true);
    int subj = 0;
    if (kind == QLatin1String("PREVIOUS")) {
        // the main plaintiff of the user's newest claim
        subj = services::GetSQLInt(QStringLiteral("select top 1 p.Subj_ID from Isk i join IskPlaintiff p on p.Isk_ID = i.ID"
                                                  " and p.IsMain = 'Y' where i.AdmUsers_ID = :UserID and i.ID <> :ID"
                                                  " order by i.ID desc"),
            {{QStringLiteral("UserID"), Variant(int32_t(services::Services().UserID))},
                {QStringLiteral("ID"), Variant(int32_t(IntOf(CDS, "ID")))}});
        if (subj == 0)
            subj = services::ReadConstValue(QStringLiteral("Velko_ID")).toInt();
    } else if (kind == QLatin1String("VELKO_ID"))
        subj = services::ReadConstValue(QStringLiteral("Velko_ID")).toInt();
    return subj;
}

void TIskCardFrm::AddAutoPlaintiff()
{
    db::TDataSet* list = Participants(QStringLiteral("IskPlaintiff"));
    // A list that already has a plaintiff is left alone, so repeated initialization does not add
    // another.
    if (!list || !list->Active() || !list->IsEmpty())
        return;
    if (const int subj = GetAutoPlaintiff(); subj != 0)
        AddSubj(QStringLiteral("IskPlaintiff"), subj);
}

// Writes the participants remembered by AfterInit into the new claim. Each row gets a new ID and
// the new claim's key but keeps its main mark. The rows are posted directly and not through
// AddSubj, which would mark the main row by position and refresh the card after each one.
void TIskCardFrm::CopyParticipants()
{
    for (size_t i = 0; i < FCopied.size() && i < std::size(kParties); ++i) {
        db::TDataSet* list = Participants(QString::fromLatin1(kParties[i].Alias));
        if (!list || !list->Active())
            continue;
        for (const TIskSubjRec& r : FCopied[i]) {
            list->Append();
            list->FieldByName(QStringLiteral("ID"))
                .SetAsInteger(services::GetGenValue(QString::fromLatin1(kParties[i].Alias), true));
            list->FieldByName(QStringLiteral("Isk_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
            list->FieldByName(QStringLiteral("Subj_ID")).SetAsInteger(r.Subj_ID);
            list->FieldByName(QStringLiteral("SubjName")).SetAsString(r.Name);
            list->FieldByName(QStringLiteral("IsMain")).SetAsString(r.IsMain);
            list->Post();
        }
        list->First();
    }
    // The remembered rows are used once; emptying them keeps a later call from adding the same
    // participants again.
    FCopied.clear();
    SyncMainParticipants();
}

// Fills a new claim from the row it was started from. The query kind of that row's register
// decides what the row stands for: a contract with its object and respondent, a subject, an object
// or an inspection. Unknown kinds leave the claim as it is.
void TIskCardFrm::FillFromSource()
{
    if (!FromCDS || !FromCDS->Active() || FromCDS->IsEmpty())
        return;
    const int reestr = services::GetDataSetReestrID(FromCDS, 0);
    const int kind = reestr != 0 ? services::GetReestrQueryNameID(reestr) : 0;
    // Source rows differ in their columns, so a missing column reads as 0, the same as no value.
    auto src = [this](const char* AField) -> int {
        return FromCDS->FindField(QString::fromLatin1(AField)) ? IntOf(FromCDS, AField) : 0;
    };
    EnsureEdit(CDS);
    switch (kind) {
    case 5:
    case 7:
    case 8:
    case 30:
        if (FromCDS->FindField(QStringLiteral("ArId"))) {
            // Each ID goes into the claim before its Refresh method is called, because those
            // methods take the ID from the claim and fetch the texts that belong to it.
            CDS->FieldByName(QStringLiteral("arenda_id")).SetAsInteger(src("Main_ID"));
            RefreshContractInfo();
            if (src("Obj_ID") != 0) {
                CDS->FieldByName(QStringLiteral("Obj_ID")).SetAsInteger(src("Obj_ID"));
                RefreshObjInfo();
            }
            if (src("ArID") != 0)
                AddMainRespondent(src("ArID"));
        }
        break;
    case 4: AddMainRespondent(src("ID")); break;
    case 2:
    case 3:
        CDS->FieldByName(QStringLiteral("Obj_ID")).SetAsInteger(src("ID"));
        RefreshObjInfo();
        break;
    case 13:
        CDS->FieldByName(QStringLiteral("zkMain_ID")).SetAsInteger(src("ID"));
        RefreshZkInfo();
        if (src("Subj_ID") != 0)
            AddMainRespondent(src("Subj_ID"));
        break;
    default: break;
    }
}

// Copies the main participant of each list into the claim's own columns, on which the respondent
// check in Save relies. It has to run after each change to a list.
void TIskCardFrm::SyncMainParticipants()
{
    if (!CDS || !CDS->Active())
        return;
    for (const TParty& p : kParties) {
        QString name;
        const int main = MainSubj(Participants(QString::fromLatin1(p.Alias)), &name);
        // The claim is written only when the main subject differs. Otherwise merely opening or
        // checking a card would put its record into edit state.
        if (main != IntOf(CDS, p.MirrorID)) {
            EnsureEdit(CDS);
            db::TField& id = CDS->FieldByName(QString::fromLatin1(p.MirrorID));
            // Without a main participant the column becomes null, not 0.
            if (main == 0)
                id.Clear();
            else
                id.SetAsInteger(main);
            CDS->FieldByName(QString::fromLatin1(p.MirrorName)).SetAsString(name);
        }
    }
}

void TIskCardFrm::ShowSubjList(const QString& AAlias, const QString& ACaption)
{
    db::TDataSet* list = Participants(AAlias);
    if (!list)
        return;
    {
        // The inner block destroys the dialog before the list is used again below.
        TIskSubjListFrm dlg(this);
        dlg.Init(this, list, QStringLiteral("SubjName"), QStringLiteral("Subj_ID"), ACaption);
        dlg.ShowModal();
    }
    // Puts the list back on its main participant, since the card's row shows whichever participant
    // is current.
    if (list->Active())
        list->Locate(QStringLiteral("IsMain"), Variant(QStringLiteral("Y")));
    SyncMainParticipants();
    RefreshSubjCount();
    SetControlsEditable();
}

void TIskCardFrm::CaseFileBtnClick()
{
    const QString number = CDS ? TextOf(CDS, "DeloNum").trimmed() : QString();
    if (number.isEmpty()) {
        ui::ShowErrorMsg(QStringLiteral("Необходимо указать номер дела!"));
        FocusEditor(QStringLiteral("DeloNumDBEdit"));
        return;
    }
    // An empty address means that the configured base could not be used; the number itself was
    // checked above.
    const QUrl url = CaseFileUrl(CaseFileBase(), number);
    if (url.isEmpty()) {
        ui::ShowErrorMsg(QStringLiteral("Адрес картотеки дел не задан или не является адресом http(s)!"));
        return;
    }
    QDesktopServices::openUrl(url);
}

// Refuses a claim in which one subject is both plaintiff and respondent. The lists keep their
// current rows while they are read, and respondents are collected with names because the message
// quotes one.
bool TIskCardFrm::CheckParticipantsCross()
{
    std::vector<int> pl;
    std::vector<std::pair<int, QString>> resp;
    WalkKeeping(Participants(QStringLiteral("IskPlaintiff")), [&](db::TDataSet& r) {
        pl.push_back(IntOf(&r, "Subj_ID"));
        return true;
    });
    WalkKeeping(Participants(QStringLiteral("IskRespondent")), [&](db::TDataSet& r) {
        resp.emplace_back(IntOf(&r, "Subj_ID"), TextOf(&r, "SubjName"));
        return true;
    });
    if (const QString cross = ParticipantsCrossMessage(pl, resp); !cross.isEmpty()) {
        ui::ShowErrorMsg(cross);
        return false;
    }
    return true;
}

// Checks and stores the claim; false leaves the card open as it was for correction. A missing
// respondent can be confirmed by the user, while a missing plaintiff or a subject on both sides
// stops the save.
bool TIskCardFrm::Save()
{
    if (!CDS)
        return false;
    // Comes first because the respondent check below reads subj_id, the claim's copy of the main
    // respondent, and not the list.
    SyncMainParticipants();
    PostCDS();
    if (IntOf(CDS, "subj_id") == 0
        && ui::MessageDlgButtons(QStringLiteral("Не указан ответчик, продолжить? "), ui::miConfirmation,
               {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return false;
    db::TDataSet* plaintiffs = Participants(QStringLiteral("IskPlaintiff"));
    if (!plaintiffs || !plaintiffs->Active() || plaintiffs->IsEmpty()) {
        ui::ShowErrorMsg(QStringLiteral("Истец должен быть обязательно указан!"));
        return false;
    }
    if (!CheckParticipantsCross())
        return false;
    ClosePrevClaimStages();
    return forms::CardSave(*this);
}

void TIskCardFrm::SaveBtnClick()
{
    if (!SaveBtn->isVisible() || !SaveBtn->isEnabled())
        return;
    // Taking the focus moves it out of the editor being typed in before Save reads the claim.
    if (SaveBtn->focusPolicy() != Qt::NoFocus)
        SaveBtn->setFocus();
    if (!Save())
        return;
    // Reached only after a successful save: the card then goes over to viewing.
    SwitchMode(1);
}

// Judges the current row of the stage list, so callers use it inside a walk over that list. With
// ADate 45010 a stage without an end or ending on 45020 is to be closed, while one ending on 45010
// is not. The stage's type must also be marked as closing with the claim.
bool TIskCardFrm::IsStageToClose(double ADate)
{
    db::TDataSet* stages = Stages();
    if (!stages || !stages->Active() || stages->IsEmpty())
        return false;
    const double end = DayOf(*stages, "EndDat");
    return (end == 0 || end > ADate) && StageTypeClosesOnFinal(IntOf(stages, "SpIskEtap_ID"));
}

// When the state is the final one, offers to close the stages that are still open. It takes the
// state and end date as arguments because the validators call it with values being entered.
void TIskCardFrm::CheckFinalState(int AStateID, double AEndDat)
{
    db::TDataSet* state = BookRow("SpIskStateCDS", AStateID);
    if (!state || TextOf(state, "WorkName").toUpper() != QLatin1String("FINAL"))
        return;
    bool anyType = false;
    // The walk stops at the first stage type marked for closing. If there is none, no stage could
    // be closed and the user is not asked anything.
    WalkKeeping(forms::ResolveList(QStringLiteral("SpIskEtapCDS")), [&](db::TDataSet& r) {
        anyType = TextOf(&r, "NeedCloseOnFinalState").toUpper() == QLatin1String("Y");
        return !anyType;
    });
    db::TDataSet* stages = Stages();
    if (!anyType || !stages || !stages->Active())
        return;
    // A stage still being edited has to be settled before the walks below move through the list
    // and edit rows themselves.
    stages->CheckBrowseMode();
    auto closeStages = [&](double ADate) {
        WalkKeeping(stages, [&](db::TDataSet& r) {
            if (IsStageToClose(ADate)) {
                r.Edit();
                r.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(ADate));
                r.Post();
            }
            return true;
        });
    };
    const QStringList yesNo {QStringLiteral("Да"), QStringLiteral("Нет")};
    // Without an end date a single question covers both claim and stages, and on "Да" both get
    // today's date. Any other answer changes nothing.
    if (AEndDat == 0) {
        if (ui::MessageDlgButtons(
                QStringLiteral("Закрыть (текущей датой) иск и все незакрытые исковые этапы?"), ui::miConfirmation, yesNo, 1)
            != 1)
            return;
        const double today = TDateTime::Today().Value();
        EnsureEdit(CDS);
        CDS->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(today));
        closeStages(today);
        return;
    }
    // With an end date given, the question appears only if at least one stage would really be
    // closed by it; the search stops at the first.
    bool some = false;
    WalkKeeping(stages, [&](db::TDataSet&) {
        some = IsStageToClose(AEndDat);
        return !some;
    });
    if (some
        && ui::MessageDlgButtons(
               QStringLiteral("Закрыть (датой окончания процесса) все незакрытые исковые этапы?"), ui::miConfirmation, yesNo, 1)
            == 1)
        closeStages(AEndDat);
}

double TIskCardFrm::GetFirstStageBegDat()
{
    db::TDataSet* stages = Stages();
    if (!stages || !stages->Active())
        return 0;
    const double far = TDateTime::EncodeDate(2079, 1, 1).Value();
    double first = 0; // start dates from 01.01.2079 on stand for none
    // Stages without a start are skipped. Starts of 45010, none and 45003 give 45003; if no stage
    // has a usable start the result is 0.
    WalkKeeping(stages, [&](db::TDataSet& r) {
        if (const double d = DayOf(r, "BegDat"); d != 0 && d < far && (first == 0 || d < first))
            first = d;
        return true;
    });
    return first;
}

// Looks for stages left open in earlier claims on the same contract and offers to end each the day
// before this claim's first stage begins. It does nothing without a contract or a first start
// date.
void TIskCardFrm::ClosePrevClaimStages()
{
    const int contract = IntOf(CDS, "arenda_id");
    if (contract == 0)
        return;
    try {
        const double first = GetFirstStageBegDat();
        if (first == 0)
            return;
        // The dataset is created once and kept under its alias. Later saves close it and open it
        // again with the new date and contract.
        db::TDataSet* open = DetailDataSet(QStringLiteral("PredIskNotClosed"));
        if (!open)
            open = CreateDetailDataSet(&services::Services().DataSets().ClientDataSet(QStringLiteral("PredIskNotClosedCDS")),
                QStringLiteral("PredIskNotClosed"), this, false, false, true, 0, false);
        auto* cds = dynamic_cast<db::TClientDataSet*>(open);
        if (!cds)
            return;
        cds->Close();
        cds->Params().ParamByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime(first)));
        cds->Params().ParamByName(QStringLiteral("Arenda_ID")).SetValue(Variant(int32_t(contract)));
        cds->Open();
        // With the first stage starting on day 45003, the earlier stages are offered day 45002, so
        // the periods do not overlap.
        const TDateTime before(first - 1);
        const QString date = before.ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
        for (open->First(); !open->Eof(); open->Next())
            if (ui::MessageDlgButtons(QStringLiteral("Предыдущий иск (") + TextOf(open, "Isk")
                        + QStringLiteral(") имеет незакрытую стадию: ") + TextOf(open, "Etap")
                        + QStringLiteral("!\r\n\r\nЗакрыть датой ") + date + QStringLiteral("?"),
                    ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
                == 1) {
                open->Edit();
                open->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(before);
                open->Post();
            }
        // The last edited row is settled first so that it is counted. The server is called only if
        // the user agreed to at least one closing.
        cds->CheckBrowseMode();
        if (cds->ChangeCount() > 0 && !services::ApplyCDSArray({cds}, Mode(), InitDocID, 0, 0))
            throw EOrmelError(QStringLiteral("Ошибка при сохранении изменений!"));
    } catch (const EOrmelError& e) {
        ui::ShowErrorMsg(QStringLiteral("Ошибка проверки наличия незакрытых этапов предыдущих исков!\r\n") + e.Message());
    }
}

void TIskCardFrm::RefreshContractInfo()
{
    const int id = IntOf(CDS, "arenda_id");
    // Both values start as null, so a claim without a contract has its number and date cleared by
    // the same two assignments.
    Variant num = Variant::Null(), dat = Variant::Null();
    if (id != 0) {
        num = services::GetSQLValue(
            QStringLiteral("select DogNum from AllArendaView where ID = :ID"), {{QStringLiteral("ID"), Variant(int32_t(id))}});
        dat = services::GetSQLValue(
            QStringLiteral("select DogDat from AllArendaView where ID = :ID"), {{QStringLiteral("ID"), Variant(int32_t(id))}});
    }
    EnsureEdit(CDS);
    CDS->FieldByName(QStringLiteral("DogNum")).SetValue(num);
    CDS->FieldByName(QStringLiteral("DogDat")).SetValue(dat);
}

// Fetches the name and address for the object ID now in the claim, or clears both when there is
// none. Callers set Obj_ID first.
void TIskCardFrm::RefreshObjInfo()
{
    const int id = IntOf(CDS, "Obj_ID");
    EnsureEdit(CDS);
    if (id == 0) {
        CDS->FieldByName(QStringLiteral("ObjName")).Clear();
        CDS->FieldByName(QStringLiteral("ObjAdr")).Clear();
        return;
    }
    CDS->FieldByName(QStringLiteral("ObjName"))
        .SetAsString(services::GetSQLStr(QStringLiteral("select Name from AllReestrTableView where ID = :ID"),
            {{QStringLiteral("ID"), Variant(int32_t(id))}}));
    CDS->FieldByName(QStringLiteral("ObjAdr"))
        .SetAsString(
            services::Services().AppServer().Call(QStringLiteral("GetAdrStr"), int32_t(id), int32_t(0), int32_t(0)).AsString());
}

void TIskCardFrm::ZkCardBtnClick()
{
    const int id = CDS && CDS->Active() && !CDS->IsEmpty() ? IntOf(CDS, "zkMain_ID") : 0;
    if (!ZkCardBtn->isEnabled() || id == 0)
        return;
    // the inspection's card in its own register
    const int reestr = services::GetSQLInt(
        QStringLiteral("select zkSpReestr_ID from zkMain where ID = :ID"), {{QStringLiteral("ID"), Variant(int32_t(id))}});
    services::ShowObjectCard(id, reestr, 1);
}

void TIskCardFrm::RefreshZkInfo()
{
    const int id = IntOf(CDS, "zkMain_ID");
    EnsureEdit(CDS);
    if (id == 0) {
        CDS->FieldByName(QStringLiteral("zkName")).Clear();
        return;
    }
    // A null register name makes the whole joined part null, and IsNull turns it into an empty
    // string. The text is then the year alone, such as "2024", without a leading blank.
    CDS->FieldByName(QStringLiteral("zkName"))
        .SetAsString(
            services::GetSQLStr(QStringLiteral("select IsNull(r.Name + ' ', '') + cast(m.Year as varchar(4)) from zkMain m"
                                               " left join zkSpReestr r on r.ID = m.zkSpReestr_ID where m.ID = :ID"),
                {{QStringLiteral("ID"), Variant(int32_t(id))}}));
}

// Writes a chosen or typed contract into the claim. Number and date are always replaced, with null
// for what the record does not have. The address and the respondent only fill gaps and do not
// overwrite what the claim already has.
void TIskCardFrm::TakeContract(const services::tSprCommonRecord& ARecord)
{
    EnsureEdit(CDS);
    CDS->FieldByName(QStringLiteral("arenda_id")).SetAsInteger(ARecord.ID);
    CDS->FieldByName(QStringLiteral("DogNum")).SetValue(ARecord.DogNum.IsEmpty() ? Variant::Null() : ARecord.DogNum);
    CDS->FieldByName(QStringLiteral("DogDat")).SetValue(ARecord.DogDat.IsEmpty() ? Variant::Null() : ARecord.DogDat);
    // the address of the contract's object, the object itself stays empty
    if (IntOf(CDS, "Obj_ID") == 0 && !ARecord.Obj_ID.IsEmptyOrNull() && ARecord.Obj_ID.AsInteger() != 0)
        CDS->FieldByName(QStringLiteral("ObjAdr"))
            .SetAsString(services::Services()
                             .AppServer()
                             .Call(QStringLiteral("GetAdrStr"), int32_t(ARecord.Obj_ID.AsInteger()), int32_t(0), int32_t(0))
                             .AsString());
    // The contract's subject becomes the respondent only if the claim has no main respondent and
    // the list has no rows at all. AddSubj then makes it the main one, as the first in the list.
    if (IntOf(CDS, "subj_id") == 0 && !ARecord.ArID.IsEmptyOrNull() && ARecord.ArID.AsInteger() != 0)
        if (db::TDataSet* resp = Participants(QStringLiteral("IskRespondent")); resp && resp->Active() && resp->IsEmpty())
            AddSubj(resp, ARecord.ArID.AsInteger(), ARecord.ArName.IsEmptyOrNull() ? QString() : ARecord.ArName.AsString());
}

// Checks a contract code typed by the user. A code that is not a number or not found sets AError
// and leaves the claim's fields alone; a known one is handled like a choice from the list.
void TIskCardFrm::ContractCodeValidate(Variant& AValue, QString& AError, bool& AValid)
{
    const QString code = NoValue(AValue) ? QString() : AValue.AsString().trimmed();
    if (code.isEmpty()) {
        EnsureEdit(CDS);
        for (const char* f : {"DogNum", "DogDat", "ObjAdr"})
            CDS->FieldByName(QString::fromLatin1(f)).Clear();
        AValue = Variant::Null();
        return;
    }
    bool ok = false;
    const int id = code.toInt(&ok);
    if (!ok) {
        AError = QStringLiteral("КОД не является допустимым кодом договора!\r\n\r\n");
        AValid = false;
        return;
    }
    services::tSprCommonRecord rec;
    // The code may belong to either of two kinds of contract, so the second search runs only if
    // the first finds nothing. A record without an ID counts as not found.
    if ((!services::FindArendaByID(id, rec, false) && !services::FindLArendaByID(id, rec, false)) || rec.ID == 0) {
        AError = QStringLiteral("Договор с кодом ") + code + QStringLiteral(" в Базе не найден!\r\n\r\nДля отмены нажмите ESC!");
        AValid = false;
        return;
    }
    TakeContract(rec);
    AValue = Variant(int32_t(rec.ID));
}

// Checks an object code typed by the user. Clearing it also clears the object's name and address;
// a wrong code sets AError and leaves those fields unchanged.
void TIskCardFrm::ObjCodeValidate(Variant& AValue, QString& AError, bool& AValid)
{
    const QString code = NoValue(AValue) ? QString() : AValue.AsString().trimmed();
    EnsureEdit(CDS);
    if (code.isEmpty()) {
        CDS->FieldByName(QStringLiteral("ObjName")).Clear();
        CDS->FieldByName(QStringLiteral("ObjAdr")).Clear();
        AValue = Variant::Null();
        return;
    }
    bool ok = false;
    const int id = code.toInt(&ok);
    if (!ok) {
        AError = QStringLiteral("КОД не является допустимым кодом объекта!");
        AValid = false;
        return;
    }
    const bool found = services::GetSQLInt(QStringLiteral("select count(*) from AllReestrTableView where ID = :ID"
                                                          " and JointSpReestr_ID in (select ID from SpReestr)"),
                           {{QStringLiteral("ID"), Variant(int32_t(id))}})
        > 0;
    // The object must pass both tests: it is in the common view under a register that SpReestr
    // knows, and it is found as premises or as land.
    if (!found || (!services::FindAppartByCode(code, false) && !services::FindLandByCode(code, false))) {
        AError = QStringLiteral("Объект с кодом ") + code + QStringLiteral(" в Базе не найден!\r\n\r\nДля отмены нажмите ESC!");
        AValid = false;
        return;
    }
    // Written here already, ahead of the editor, because RefreshObjInfo reads the ID from the
    // claim. AValue then carries the same number.
    CDS->FieldByName(QStringLiteral("Obj_ID")).SetAsInteger(id);
    RefreshObjInfo();
    AValue = Variant(int32_t(id));
}

// Passes the claim's category on to the stage list. Before that list has been created the call
// does nothing, so AfterInit repeats it once the list is there.
void TIskCardFrm::SetCadCostVisible(int ASpIskKatID)
{
    if (EtapFrm)
        EtapFrm->SetCadCostVisible(ASpIskKatID);
}

} // namespace ormel::client::claims

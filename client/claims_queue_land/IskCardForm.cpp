#include "client/claims_queue_land/IskCardForm.h"

#include "client/claims_queue_land/ClaimStages.h"
#include "client/forms/FieldValues.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::claims {

ORMEL_REGISTER_WINDOW_ENTRY(TIskCardFrm, "Init", &TIskCardFrm::Init);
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

struct TParty {
    const char* Alias;
    const char* DataSet;
    const char* MirrorID;
    const char* MirrorName;
};
const TParty kParties[] = {
    {"IskPlaintiff", "IskPlaintiffCDS", "ist_id", "ArName"},
    {"IskRespondent", "IskRespondentCDS", "subj_id", "Name_otv"},
    {"IskThirdSide", "IskThirdSideCDS", "ThirdPerson_id", "Name_ThirdPerson"},
};

void EnsureEdit(db::TDataSet* ADataSet)
{
    if (ADataSet && ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
}

double DayOf(const db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsDateTime().DateOf().Value() : 0;
}

// The main participant's subject of a list, 0 without one.
int MainSubj(db::TDataSet* AList, QString* AName = nullptr)
{
    if (!AList || !AList->Active())
        return 0;
    const db::TBookmark b = AList->GetBookmark();
    int id = 0;
    for (AList->First(); !AList->Eof(); AList->Next())
        if (TextOf(AList, "IsMain") == QLatin1String("Y")) {
            id = IntOf(AList, "Subj_ID");
            if (AName)
                *AName = TextOf(AList, "SubjName");
            break;
        }
    if (AList->BookmarkValid(b))
        AList->GotoBookmark(b);
    return id;
}

QString CaseFileBase()
{
    return services::ReadConstValue(QStringLiteral("CaseFileBaseAddress"), QString::fromLatin1(kDefaultCaseFileBase));
}

} // namespace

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
                    Field(ORMEL_MEMBER(NameDBMemo), "Name", QStringLiteral("Описание процесса")),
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
                    Field(ORMEL_MEMBER(StateDBLEdit), "SpIskState_ID", QStringLiteral("Состояние")).List("SpIskStateCDS"),
                    Field(ORMEL_MEMBER(ResultDBLEdit), "SpIskResult_ID", QStringLiteral("Результат")).List("SpIskResultCDS"),
                    Field(ORMEL_MEMBER(KatDBLEdit), "SpIskKat_id", QStringLiteral("Категория")).List("SpIskKatCDS"),
                    Row(QStringLiteral("Истец"),
                        {
                            Field(ORMEL_MEMBER(PlaintiffDBEdit), "ArName").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(PlaintiffBtn), QStringLiteral("Истцы...")),
                        }),
                    Row(QStringLiteral("Ответчик"),
                        {
                            Field(ORMEL_MEMBER(RespondentDBEdit), "Name_otv").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(RespondentBtn), QStringLiteral("Ответчики...")),
                        }),
                    Row(QStringLiteral("Третье лицо"),
                        {
                            Field(ORMEL_MEMBER(ThirdSideDBEdit), "Name_ThirdPerson").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(ThirdSideBtn), QStringLiteral("Третьи лица...")),
                        }),
                    Row(QStringLiteral("Договор"),
                        {
                            Field(ORMEL_MEMBER(ArendaIDDBEdit), "arenda_id"),
                            Field(ORMEL_MEMBER(DogNumDBEdit), "DogNum").ReadOnly().WithStretch(1),
                        }),
                    Row(QStringLiteral("Объект"),
                        {
                            Field(ORMEL_MEMBER(ObjIDDBEdit), "Obj_ID"),
                            Field(ORMEL_MEMBER(ObjNameDBEdit), "ObjName").ReadOnly().WithStretch(1),
                        }),
                    Field(ORMEL_MEMBER(ObjAdrDBMemo), "ObjAdr", QStringLiteral("Адрес")).ReadOnly(),
                    Field(ORMEL_MEMBER(ZkNameDBEdit), "zkName", QStringLiteral("МЗК")).ReadOnly(),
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
            Group(ORMEL_MEMBER(StagePanel), QStringLiteral("Этапы претензионной работы юридического отдела"), TLayout::Vertical,
                {
                    Panel(TLayout::Horizontal,
                        {
                            Button(ORMEL_MEMBER(AddStageBtn), QStringLiteral("Добавить стадию")),
                            Button(ORMEL_MEMBER(DelStageBtn), QStringLiteral("Удалить стадию")),
                            Button(ORMEL_MEMBER(MoveStageBtn), QStringLiteral("Перенести")),
                            Stretch(),
                        }),
                    Custom(ORMEL_MEMBER(StageGrid)),
                    // the current stage; bound to the stage list, not to the claim
                    Panel(TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(EtapDBLEdit), "SpIskEtap_ID", QStringLiteral("Стадия")).List("SpIskEtapCDS"),
                            Row(QStringLiteral("Начало"),
                                {
                                    Field(ORMEL_MEMBER(EtapBegDatDBEdit), "BegDat").OfKind(ui::TValueKind::vkDate),
                                    Label(QStringLiteral("Окончание")),
                                    Field(ORMEL_MEMBER(EtapEndDatDBEdit), "EndDat").OfKind(ui::TValueKind::vkDate),
                                    Label(QStringLiteral("Дата рассмотрения")),
                                    Field(ORMEL_MEMBER(RassmDateDBEdit), "RassmDate").OfKind(ui::TValueKind::vkDate),
                                }),
                            Field(ORMEL_MEMBER(SudDBLEdit), "SpSud_ID", QStringLiteral("Суд")).List("SpSudCDS"),
                            Field(ORMEL_MEMBER(SudResultDBEdit), "SudResult", QStringLiteral("Решение")),
                            Field(ORMEL_MEMBER(EtapPrimDBEdit), "Prim", QStringLiteral("Примечание")),
                        }),
                }),
        };
        c.NotCopied = {QStringLiteral("DeloNum"), QStringLiteral("EndDat")};
        return c;
    }();
    return d;
}

TIskCardFrm::TIskCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
{
    BuildForm();
    setObjectName(QStringLiteral("IskCardFrm"));
    Generator = QStringLiteral("Isk");
    IsOwnerForm = true;
    FStageDS = std::make_unique<db::TDataSource>();
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(EtapDBLEdit), static_cast<ui::TOrmelDataEditor*>(SudDBLEdit), EtapBegDatDBEdit,
            EtapEndDatDBEdit, RassmDateDBEdit, SudResultDBEdit, EtapPrimDBEdit})
        e->SetDataSource(FStageDS.get());
    CaseFileBtn->setText(QUrl(CaseFileBase()).host());
    QObject::connect(CaseFileBtn, &QPushButton::clicked, this, [this] { CaseFileBtnClick(); });
    QObject::connect(PlaintiffBtn, &QPushButton::clicked, this,
        [this] { ShowSubjList(QStringLiteral("IskPlaintiff"), QStringLiteral("Истцы")); });
    QObject::connect(RespondentBtn, &QPushButton::clicked, this,
        [this] { ShowSubjList(QStringLiteral("IskRespondent"), QStringLiteral("Ответчики")); });
    QObject::connect(ThirdSideBtn, &QPushButton::clicked, this,
        [this] { ShowSubjList(QStringLiteral("IskThirdSide"), QStringLiteral("Третьи лица")); });
    QObject::connect(AddStageBtn, &QPushButton::clicked, this, [this] { AddStage(); });
    QObject::connect(DelStageBtn, &QPushButton::clicked, this, [this] {
        if (db::TDataSet* s = Stages(); s && s->Active() && !s->IsEmpty())
            s->Delete();
    });
    QObject::connect(MoveStageBtn, &QPushButton::clicked, this, [this] { MoveStage(TDateTime::Today().Value(), QString()); });
}

TIskCardFrm::~TIskCardFrm() = default;

bool TIskCardFrm::Init(db::TDataSet* FromCDS, db::TDataSet* CDS, int IsFromCard, int Mode, int InitID, db::TDataSet* DocsCDS,
    int InitDocID, bool ReInit)
{
    this->FromCDS = FromCDS;
    this->DocsCDS = DocsCDS;
    this->InitDocID = InitDocID;
    this->IsFromCard = IsFromCard;
    this->InitID = InitID;
    if (CDS && InitID != 0 && CDS->Active() && IntOf(CDS, "ID") != InitID)
        CDS->Locate(QStringLiteral("ID"), Variant(int32_t(InitID)));
    if (Mode == 4 && (!CDS || !CDS->Active() || CDS->IsEmpty() || CDS->Eof()))
        Mode = 3;
    forms::TCardInit init;
    init.CDS = CDS;
    init.Reestr = kIskReestr;
    init.Mode = Mode;
    init.ReInit = ReInit;
    return InitCard(init);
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
    for (const TParty& p : kParties)
        open(p.Alias, p.DataSet, "Isk_ID");
    open("IskEtap", "_IskEtapCardCDS", "ID");
    db::TDataSet* stages = Stages();
    FStageDS->SetDataSet(stages);
    if (StageGrid->ActiveView()->DataSet() != stages) {
        StageGrid->ActiveView()->SetDataSet(stages);
        static const forms::TListDecl kStages {.StorageName = QStringLiteral("Этапы иска"),
            .Columns = {{"etap", QStringLiteral("Стадия"), 30}, {"BegDat", QStringLiteral("Начало"), 10},
                {"EndDat", QStringLiteral("Окончание"), 10}, {"sud", QStringLiteral("Суд"), 24},
                {"SudResult", QStringLiteral("Решение"), 24}, {"Prim", QStringLiteral("Примечание"), 30}}};
        forms::ApplyListDecl(kStages, *StageGrid->ActiveView(), *stages);
    }
}

void TIskCardFrm::AfterInit()
{
    const bool fresh = Mode() == 3 || Mode() == 4;
    if (Mode() == 4) {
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
    if (fresh && CDS && (CDS->State() == db::dsInsert || CDS->State() == db::dsEdit)) {
        if (Mode() == 3) {
            AddAutoPlaintiff();
            FillFromSource();
        } else
            CopyParticipants();
    }
}

void TIskCardFrm::AfterReInitCanCard(bool)
{
    const int mode = Mode();
    const bool edit = mode != 1 && mode != 7 && CDS && CDS->Active() && !CDS->IsEmpty() && CanEditCard();
    for (QPushButton* b : {AddStageBtn, DelStageBtn, MoveStageBtn})
        b->setEnabled(edit);
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(EtapDBLEdit), static_cast<ui::TOrmelDataEditor*>(SudDBLEdit), EtapBegDatDBEdit,
            EtapEndDatDBEdit, RassmDateDBEdit, SudResultDBEdit, EtapPrimDBEdit})
        e->SetReadOnly(!edit);
    ZkNameDBEdit->SetReadOnly(true);
    CaseFileBtn->setEnabled(true);
}

bool TIskCardFrm::AddSubj(const QString& AAlias, int ASubjID)
{
    db::TDataSet* list = Participants(AAlias);
    if (!list || !list->Active() || ASubjID == 0)
        return false;
    QString full, name, inn;
    if (!services::FindUrFizByID(ASubjID, full, name, inn, true))
        return false;
    const bool first = list->IsEmpty();
    list->Append();
    if (list->FieldByName(QStringLiteral("ID")).IsNull())
        list->FieldByName(QStringLiteral("ID")).SetAsInteger(services::GetGenValue(AAlias, true));
    list->FieldByName(QStringLiteral("Isk_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    list->FieldByName(QStringLiteral("Subj_ID")).SetAsInteger(ASubjID);
    list->FieldByName(QStringLiteral("SubjName")).SetAsString(full.isEmpty() ? name : full);
    list->FieldByName(QStringLiteral("IsMain")).SetAsString(first ? QStringLiteral("Y") : QStringLiteral("N"));
    list->Post();
    SyncMainParticipants();
    return true;
}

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
    if (!list || !list->Active() || !list->IsEmpty())
        return;
    if (const int subj = GetAutoPlaintiff(); subj != 0)
        AddSubj(QStringLiteral("IskPlaintiff"), subj);
}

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
    FCopied.clear();
    SyncMainParticipants();
}

void TIskCardFrm::FillFromSource()
{
    if (!FromCDS || !FromCDS->Active() || FromCDS->IsEmpty())
        return;
    const int reestr = services::GetDataSetReestrID(FromCDS, 0);
    const int kind = reestr != 0 ? services::GetReestrQueryNameID(reestr) : 0;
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
            CDS->FieldByName(QStringLiteral("arenda_id")).SetAsInteger(src("Main_ID"));
            if (src("Obj_ID") != 0)
                CDS->FieldByName(QStringLiteral("Obj_ID")).SetAsInteger(src("Obj_ID"));
            if (src("ArID") != 0)
                AddMainRespondent(src("ArID"));
        }
        break;
    case 4: AddMainRespondent(src("ID")); break;
    case 2:
    case 3: CDS->FieldByName(QStringLiteral("Obj_ID")).SetAsInteger(src("ID")); break;
    case 13:
        CDS->FieldByName(QStringLiteral("zkMain_ID")).SetAsInteger(src("ID"));
        if (src("Subj_ID") != 0)
            AddMainRespondent(src("Subj_ID"));
        break;
    default: break;
    }
}

void TIskCardFrm::SyncMainParticipants()
{
    if (!CDS || !CDS->Active())
        return;
    for (const TParty& p : kParties) {
        QString name;
        const int main = MainSubj(Participants(QString::fromLatin1(p.Alias)), &name);
        if (main != IntOf(CDS, p.MirrorID)) {
            EnsureEdit(CDS);
            db::TField& id = CDS->FieldByName(QString::fromLatin1(p.MirrorID));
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
    QDialog dlg(this);
    dlg.setWindowTitle(ACaption);
    auto* lay = new QVBoxLayout(&dlg);
    auto* grid = new ui::TOrmelGrid(&dlg);
    grid->ActiveView()->SetDataSet(list);
    static const forms::TListDecl kParty {.StorageName = QStringLiteral("Список субъектов"),
        .Columns = {{"Subj_ID", QStringLiteral("Код субъекта"), 10}, {"SubjName", QStringLiteral("Наименование субъекта"), 40},
            {"IsMain", QStringLiteral("Основной"), 6}}};
    forms::ApplyListDecl(kParty, *grid->ActiveView(), *list);
    lay->addWidget(grid);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Субъект"), &dlg));
    auto* code = new QLineEdit(&dlg);
    row->addWidget(code);
    auto* add = new QPushButton(QStringLiteral("Добавить"), &dlg);
    auto* del = new QPushButton(QStringLiteral("Удалить"), &dlg);
    auto* main = new QPushButton(QStringLiteral("Основной"), &dlg);
    for (QPushButton* b : {add, del, main}) {
        b->setEnabled(IsEditMode());
        row->addWidget(b);
    }
    code->setEnabled(IsEditMode());
    lay->addLayout(row);
    auto* box = new QDialogButtonBox(&dlg);
    box->addButton(QStringLiteral("Выполнить"), QDialogButtonBox::AcceptRole);
    box->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole);
    lay->addWidget(box);
    QObject::connect(add, &QPushButton::clicked, &dlg, [&] {
        if (!AddSubj(AAlias, code->text().trimmed().toInt()))
            ui::ShowErrorMsg(QStringLiteral("Субъект с кодом ") + code->text().trimmed() + QStringLiteral(" в Базе не найден!"));
    });
    QObject::connect(del, &QPushButton::clicked, &dlg, [&] {
        if (!list->Active() || list->IsEmpty())
            return;
        const bool wasMain = TextOf(list, "IsMain") == QLatin1String("Y");
        list->Delete();
        // the first of the others becomes the main one
        if (wasMain && !list->IsEmpty()) {
            list->First();
            list->Edit();
            list->FieldByName(QStringLiteral("IsMain")).SetAsString(QStringLiteral("Y"));
            list->Post();
        }
        SyncMainParticipants();
    });
    QObject::connect(main, &QPushButton::clicked, &dlg, [&] {
        if (!list->Active() || list->IsEmpty())
            return;
        const int current = IntOf(list, "ID");
        for (list->First(); !list->Eof(); list->Next()) {
            const QString want = IntOf(list, "ID") == current ? QStringLiteral("Y") : QStringLiteral("N");
            if (TextOf(list, "IsMain") != want) {
                list->Edit();
                list->FieldByName(QStringLiteral("IsMain")).SetAsString(want);
                list->Post();
            }
        }
        list->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
        SyncMainParticipants();
    });
    QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    dlg.resize(640, 360);
    dlg.exec();
}

bool TIskCardFrm::AddStage()
{
    db::TDataSet* stages = Stages();
    if (!stages || !stages->Active() || !CDS)
        return false;
    if (TextOf(CDS, "Name").trimmed().isEmpty()) {
        ui::ShowErrorMsg(QStringLiteral("Описание иска обязательно должно быть указано!"));
        FocusEditor(QStringLiteral("NameDBMemo"));
        return false;
    }
    SyncMainParticipants();
    if (IntOf(CDS, "subj_id") == 0) {
        ui::ShowErrorMsg(QStringLiteral("Ответчик обязательно должен быть указан!"));
        return false;
    }
    stages->CheckBrowseMode();
    // the last stage: the highest sequence, of those the highest ID
    std::vector<TStageType> types;
    if (db::TDataSet* book = forms::ResolveList(QStringLiteral("SpIskEtapCDS")); book && book->Active())
        for (book->First(); !book->Eof(); book->Next())
            types.push_back({IntOf(book, "ID"), book->FindField(QStringLiteral("Sequence")) ? IntOf(book, "Sequence") : 0,
                book->FindField(QStringLiteral("Period")) ? IntOf(book, "Period") : 0});
    auto seqOf = [&types](int AType) {
        for (const TStageType& t : types)
            if (t.ID == AType)
                return t.Sequence;
        return 0;
    };
    int lastID = 0, lastType = 0, best = -1;
    double lastEnd = 0;
    for (stages->First(); !stages->Eof(); stages->Next()) {
        const int seq = seqOf(IntOf(stages, "SpIskEtap_ID"));
        if (seq >= best) {
            best = seq;
            if (IntOf(stages, "ID") > lastID) {
                lastID = IntOf(stages, "ID");
                lastType = IntOf(stages, "SpIskEtap_ID");
                lastEnd = DayOf(*stages, "EndDat");
            }
        }
    }
    const bool has = !stages->IsEmpty();
    const int type = has ? GetNextEtapType(types, lastType) : GetNextEtapType(types, 0);
    const double start = ProposedStageStart(has, DayOf(*CDS, "BegDat"), lastEnd);
    const int id = services::GetGenValue(QStringLiteral("IskEtap"), true);
    if (id == 0)
        return false;
    stages->Append();
    stages->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    stages->FieldByName(QStringLiteral("Isk_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    stages->FieldByName(QStringLiteral("AddDat")).SetAsDateTime(TDateTime::Now());
    stages->FieldByName(QStringLiteral("AdmUsers_ID")).SetAsInteger(services::Services().UserID);
    if (type != 0)
        stages->FieldByName(QStringLiteral("SpIskEtap_ID")).SetAsInteger(type);
    if (start != 0) {
        stages->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(start));
        for (const TStageType& t : types)
            if (t.ID == type && DefaultStageEnd(start, t.Period) != 0)
                stages->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(DefaultStageEnd(start, t.Period)));
    }
    if (!has) {
        // the first stage claims the claim's own periods
        for (const auto& [from, to] : {std::pair {"ZadolgBegDat", "BegDatAP"}, std::pair {"ZadolgEndDat", "EndDatAp"},
                 std::pair {"PenaltyBegDat", "BegDatPeni"}, std::pair {"PenaltyEndDat", "EndDatPeni"}})
            if (!CDS->FieldByName(QString::fromLatin1(from)).IsNull())
                stages->FieldByName(QString::fromLatin1(to)).SetValue(CDS->FieldByName(QString::fromLatin1(from)).Value());
    }
    return true;
}

bool TIskCardFrm::MoveStage(double ANewDate, const QString& ANote)
{
    db::TDataSet* stages = Stages();
    if (!stages || !stages->Active() || stages->IsEmpty()) {
        ui::ShowWarningMsg(QStringLiteral("Нет ни одной стадии для переноса."));
        return false;
    }
    stages->CheckBrowseMode();
    const int current = IntOf(stages, "ID");
    const double beg = DayOf(*stages, "BegDat");
    QString later;
    for (stages->First(); !stages->Eof(); stages->Next())
        if (IntOf(stages, "ID") != current && beg != 0 && DayOf(*stages, "BegDat") >= beg)
            later = TextOf(stages, "etap");
    stages->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
    if (!later.isNull()) {
        ui::ShowInfoMsg(QStringLiteral("Обнаружен этап с более поздней (либо равной) датой начала: ") + later
            + QStringLiteral("!\r\rПеренос допускается только для последнего этапа!"));
        return false;
    }
    if (ANewDate == 0) {
        ui::ShowErrorMsg(QStringLiteral("Не указана дата переноса!"));
        return false;
    }
    const double day = TDateTime(ANewDate).DateOf().Value();
    if (beg != 0 && day <= beg) {
        ui::ShowErrorMsg(QStringLiteral("Дата переноса меньше (либо равна) текущей дате начала!"));
        return false;
    }
    QHash<QString, Variant> copy;
    for (db::TField* f : stages->Fields())
        if (f->FieldKind() == db::TFieldKind::fkData)
            copy.insert(f->FieldName(), f->Value());
    stages->Edit();
    stages->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(day - 1));
    stages->FieldByName(QStringLiteral("Prim")).SetAsString(MovedStageNote(day, ANote));
    stages->Post();
    const int id = services::GetGenValue(QStringLiteral("IskEtap"), true);
    if (id == 0)
        return false;
    stages->Append();
    for (auto it = copy.cbegin(); it != copy.cend(); ++it)
        if (db::TField* f = stages->FindField(it.key()); f && !f->ReadOnly())
            f->SetValue(it.value());
    stages->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    stages->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(day));
    stages->FieldByName(QStringLiteral("AddDat")).SetAsDateTime(TDateTime::Now());
    stages->FieldByName(QStringLiteral("EndDat")).Clear();
    stages->FieldByName(QStringLiteral("Prim")).Clear();
    stages->Post();
    return true;
}

void TIskCardFrm::CaseFileBtnClick()
{
    const QString number = CDS ? TextOf(CDS, "DeloNum").trimmed() : QString();
    if (number.isEmpty()) {
        ui::ShowErrorMsg(QStringLiteral("Необходимо указать номер дела!"));
        FocusEditor(QStringLiteral("DeloNumDBEdit"));
        return;
    }
    const QUrl url = CaseFileUrl(CaseFileBase(), number);
    if (url.isEmpty()) {
        ui::ShowErrorMsg(QStringLiteral("Адрес картотеки дел не задан или не является адресом http(s)!"));
        return;
    }
    QDesktopServices::openUrl(url);
}

bool TIskCardFrm::CheckParticipantsCross()
{
    std::vector<int> pl;
    std::vector<std::pair<int, QString>> resp;
    auto walk = [](db::TDataSet* AList, auto AEach) {
        if (!AList || !AList->Active())
            return;
        const db::TBookmark b = AList->GetBookmark();
        for (AList->First(); !AList->Eof(); AList->Next())
            AEach(*AList);
        if (AList->BookmarkValid(b))
            AList->GotoBookmark(b);
    };
    walk(Participants(QStringLiteral("IskPlaintiff")), [&](db::TDataSet& r) { pl.push_back(IntOf(&r, "Subj_ID")); });
    walk(Participants(QStringLiteral("IskRespondent")),
        [&](db::TDataSet& r) { resp.emplace_back(IntOf(&r, "Subj_ID"), TextOf(&r, "SubjName")); });
    if (const QString cross = ParticipantsCrossMessage(pl, resp); !cross.isEmpty()) {
        ui::ShowErrorMsg(cross);
        return false;
    }
    return true;
}

bool TIskCardFrm::Save()
{
    if (!CDS)
        return false;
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
    return forms::CardSave(*this);
}

void TIskCardFrm::SaveBtnClick()
{
    if (!SaveBtn->isVisible() || !SaveBtn->isEnabled())
        return;
    if (SaveBtn->focusPolicy() != Qt::NoFocus)
        SaveBtn->setFocus();
    if (!Save())
        return;
    SwitchMode(1);
}

} // namespace ormel::client::claims

#include "client/leases/DogAuctionInfoForm.h"

#include "client/forms/FieldValues.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::leases {

namespace {

using forms::IntOf;

bool ViewMode(int AMode)
{
    return AMode == 1 || AMode == 7;
}

bool HasRows(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// Whether a row of the dataset has the value in the field; its current row stays.
bool HasRowWith(db::TDataSet* ADataSet, const char* AField, int AValue)
{
    if (!HasRows(ADataSet) || !ADataSet->FindField(QString::fromLatin1(AField)))
        return false;
    db::TBookmark mark = ADataSet->GetBookmark();
    bool found = false;
    ADataSet->DisableControls();
    for (ADataSet->First(); !ADataSet->Eof() && !found; ADataSet->Next())
        found = IntOf(ADataSet, AField) == AValue;
    ADataSet->GotoBookmark(mark);
    ADataSet->FreeBookmark(mark);
    ADataSet->EnableControls();
    return found;
}

double SumOf(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

// The date the auction must not be later than: a tax-potential card's begin, else the first date set.
TDateTime KeyDate(db::TDataSet* ADogCDS)
{
    auto dateOf = [&](const char* AField) {
        const db::TField* f = ADogCDS->FindField(QString::fromLatin1(AField));
        return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
    };
    const int reestr = IntOf(ADogCDS, "SpArDogType_ID");
    bool tax = false;
    try {
        tax = services::IsReestrInItemOf(reestr, QStringLiteral("sNPForm"));
    } catch (const EOrmelError&) {
    }
    if (tax && dateOf("BegDat").Value() != 0)
        return dateOf("BegDat");
    for (const char* f : {"DogDat", "BegDat", "DeliveryDat", "CreateDat"})
        if (dateOf(f).Value() != 0)
            return dateOf(f);
    return TDateTime::EncodeDate(1900, 1, 1);
}

} // namespace

T_DogAuctionInfoFrm::T_DogAuctionInfoFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("DogAuctionInfoFrm"));
    setWindowTitle(QStringLiteral("Импорт информации из аукциона/торгов"));
    auto* root = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    auto edit = [this](const char* AName) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(AName));
        e->setReadOnly(true);
        return e;
    };
    AuctionNumEdit = edit("AuctionNumEdit");
    DatEdit = edit("DatEdit");
    head->addRow(QStringLiteral("Аукцион/торги №"), AuctionNumEdit);
    head->addRow(QStringLiteral("от"), DatEdit);
    root->addLayout(head);
    auto* group = new QGroupBox(QStringLiteral("Импортируемые данные"), this);
    auto* rows = new QFormLayout(group);
    auto box = [&](QCheckBox*& ACheck, QLineEdit*& AEdit, const char* AName, const char* AEditName, const QString& ACaption) {
        ACheck = new QCheckBox(ACaption, group);
        ACheck->setObjectName(QString::fromLatin1(AName));
        AEdit = edit(AEditName);
        rows->addRow(ACheck, AEdit);
        QObject::connect(ACheck, &QCheckBox::clicked, this, [this] { RefreshOKBtn(); });
    };
    box(WinnerCB, WinnerEdit, "WinnerCB", "WinnerEdit", QStringLiteral("Победитель (субъект договора)"));
    box(FinalSumCB, FinalSumEdit, "FinalSumCB", "FinalSumEdit",
        QStringLiteral("Сумма, предложенная победителем (сумма договора)"));
    box(AdvanceSumCB, AdvanceSumEdit, "AdvanceSumCB", "AdvanceSumEdit", QStringLiteral("Величина задатка (начисление задатка)"));
    box(EnvoyCB, EnvoyEdit, "EnvoyCB", "EnvoyEdit", QStringLiteral("Представитель"));
    root->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("Выполнить"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CloseBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CloseBtn);
    root->addLayout(buttons);
    QObject::connect(OKBtn, &QPushButton::clicked, this, [this] {
        IsNeedImport = true;
        accept();
    });
    QObject::connect(CloseBtn, &QPushButton::clicked, this, [this] { reject(); });
    DogDat = TDateTime::EncodeDate(1900, 1, 1);
    if (services::HasServices()) {
        auto* source
            = dynamic_cast<db::TClientDataSet*>(&services::Services().DataSets().DataSet(QStringLiteral("DogAuctionInfoCDS")));
        FCDS = services::CreateCDSFrom(source);
        if (FCDS && !services::CloneClientDataSet(1, source, FCDS.get(), false, false))
            FCDS.reset();
        CDS = FCDS.get();
    }
}

T_DogAuctionInfoFrm::~T_DogAuctionInfoFrm()
{
    if (FCDS)
        services::FreeCDS(FCDS);
}

bool T_DogAuctionInfoFrm::AuctionExists() const
{
    return HasRows(CDS);
}

void T_DogAuctionInfoFrm::Init(db::TDataSet* ADogCDS, db::TDataSet* ASubjCDS, int ASubjMode, int ASumMode, int ANachPlatMode,
    int AMode, db::TDataSet* ANachPlatCDS, db::TDataSet* ASumCDS)
{
    services::THourGlass hg;
    IsNeedImport = false;
    OKBtn->setEnabled(false);
    for (QCheckBox* b : {WinnerCB, FinalSumCB, AdvanceSumCB, EnvoyCB}) {
        b->setEnabled(false);
        b->setChecked(false);
    }
    Mode = AMode;
    DogCDS = ADogCDS;
    if (!CDS || !ADogCDS || !ADogCDS->Active())
        return;
    const int kind = ADogCDS->FindField(QStringLiteral("SpArDogType_ID")) ? IntOf(ADogCDS, "SpArDogType_ID")
        : ADogCDS->FindField(QStringLiteral("SpLArDogType_ID"))           ? IntOf(ADogCDS, "SpLArDogType_ID")
                                                                          : 0;
    const int object = IntOf(ADogCDS, "Obj_ID");
    const TDateTime date = KeyDate(ADogCDS);
    if (object != Obj_ID || kind != ArDogType_ID || date != DogDat || !CDS->Active()) {
        Obj_ID = object;
        ArDogType_ID = kind;
        DogDat = date;
        auto* c = dynamic_cast<db::TClientDataSet*>(CDS);
        CDS->Close();
        c->Params().ParamByName(QStringLiteral("Key_ID")).SetValue(Variant(int32_t(object)));
        c->Params().ParamByName(QStringLiteral("ArDogType_ID")).SetValue(Variant(int32_t(kind)));
        c->Params().ParamByName(QStringLiteral("DAT")).SetValue(Variant(date));
        CDS->Open();
    }
    ShowValues();
    if (ViewMode(AMode) || !AuctionExists())
        return;
    if (ASubjCDS && !ViewMode(ASubjMode)) {
        WinnerCB->setEnabled(!HasRowWith(ASubjCDS, "SpSubjType_ID", 1) && IntOf(CDS, "WinnerID") != 0);
        EnvoyCB->setEnabled(!HasRowWith(ASubjCDS, "SpSubjType_ID", 3) && IntOf(CDS, "EnvoyID") != 0);
    }
    if (ASumCDS && !ViewMode(ASumMode))
        FinalSumCB->setEnabled(!HasRows(ASumCDS) && SumOf(CDS, "FinalSum") != 0);
    if (ANachPlatCDS && !ViewMode(ANachPlatMode))
        AdvanceSumCB->setEnabled(!HasRowWith(ANachPlatCDS, "SpUNPType_ID", 9) && SumOf(CDS, "AdvanceSum") != 0);
    for (QCheckBox* b : {WinnerCB, FinalSumCB, AdvanceSumCB, EnvoyCB})
        b->setChecked(b->isEnabled());
    RefreshOKBtn();
}

void T_DogAuctionInfoFrm::ShowValues()
{
    const bool any = AuctionExists();
    auto text = [&](const char* AField) {
        const db::TField* f = any ? CDS->FindField(QString::fromLatin1(AField)) : nullptr;
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    AuctionNumEdit->setText(text("AuctionNum"));
    DatEdit->setText(any && !CDS->FieldByName(QStringLiteral("Dat")).IsNull()
            ? CDS->FieldByName(QStringLiteral("Dat")).AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy"))
            : QString());
    WinnerEdit->setText(text("WinnerName"));
    FinalSumEdit->setText(text("FinalSum"));
    AdvanceSumEdit->setText(text("AdvanceSum"));
    EnvoyEdit->setText(text("EnvoyName"));
}

void T_DogAuctionInfoFrm::RefreshOKBtn()
{
    OKBtn->setEnabled(!ViewMode(Mode) && AuctionExists()
        && (WinnerCB->isChecked() || FinalSumCB->isChecked() || AdvanceSumCB->isChecked() || EnvoyCB->isChecked()));
}

} // namespace ormel::client::leases

#include "client/payments/ArParamsForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "core/DateTime.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DBMemoForm.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(T_ArParamsFrm, &T_ArParamsFrm::Init);
ORMEL_REGISTER_WINDOW(T_DolgFrm, &T_DolgFrm::Init);

namespace {

bool ViewMode(int AMode)
{
    return AMode == 1 || AMode == 7;
}

bool Has(db::TDataSet* ADataSet, const char* AField)
{
    return ADataSet && ADataSet->FindField(QString::fromLatin1(AField));
}

bool HasValue(db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return f && !f->IsNull();
}

void Put(db::TDataSet* ADataSet, const QString& AField, const Variant& AValue)
{
    if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
    ADataSet->FieldByName(AField).SetValue(AValue);
}

template <class E> E* Bound(QWidget* AParent, db::TDataSource* ADS, const QString& AField, const char* AName)
{
    auto* e = new E(AParent);
    e->setObjectName(QString::fromLatin1(AName));
    e->SetDataSource(ADS);
    e->SetDataField(AField);
    return e;
}

// "Выполнить" and "  Отменить" at the right of a row
QHBoxLayout* OkCancelRow(QWidget* AOwner, QPushButton*& AOk, QPushButton*& ACancel)
{
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    AOk = new QPushButton(QStringLiteral("Выполнить"), AOwner);
    AOk->setObjectName(QStringLiteral("OkBtn"));
    ACancel = new QPushButton(QStringLiteral("  Отменить"), AOwner);
    ACancel->setObjectName(QStringLiteral("CancelBtn"));
    b->addWidget(AOk);
    b->addWidget(ACancel);
    return b;
}

// a dialog over a card's dataset: confirmed, its edits stay; left otherwise, they go back
template <class F, class... A> bool ShowOnSavePoint(db::TDataSet* ACDS, int AMode, QWidget* AOwner, A... AArgs)
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(ACDS);
    const int savePoint = cds ? cds->SavePoint() : 0;
    F form(AOwner);
    const bool ok = form.Init(ACDS, AMode, AArgs...) && form.exec() == QDialog::Accepted;
    if (!ok && !ViewMode(AMode) && cds)
        cds->SetSavePoint(savePoint);
    return ok;
}

} // namespace

// -- the contract's settings ----------------------------------------------------------------------------

T_ArParamsFrm::T_ArParamsFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , DS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("ArParamsFrm"));
    setWindowTitle(QStringLiteral("Настройка параметров блока ведения расчетов"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    NachBegDatEdit = Bound<ui::TOrmelDBDateEdit>(this, DS.get(), QStringLiteral("NachBegDat"), "NachBegDatEdit");
    f->addRow(QStringLiteral("Дата начала расчетов по договору"), NachBegDatEdit);
    v->addLayout(f);
    auto* period = new QGroupBox(QStringLiteral("Период действия договора"), this);
    period->setObjectName(QStringLiteral("PeriodGroup"));
    auto* pf = new QFormLayout(period);
    BegDatEdit = Bound<ui::TOrmelDBDateEdit>(period, DS.get(), QStringLiteral("BegDat"), "BegDatEdit");
    PlanEndDatEdit = Bound<ui::TOrmelDBDateEdit>(period, DS.get(), QStringLiteral("PlanEndDat"), "PlanEndDatEdit");
    EndDatEdit = Bound<ui::TOrmelDBDateEdit>(period, DS.get(), QStringLiteral("EndDat"), "EndDatEdit");
    pf->addRow(QStringLiteral("Начало"), BegDatEdit);
    pf->addRow(QStringLiteral("Планируемое окончание"), PlanEndDatEdit);
    pf->addRow(QStringLiteral("Фактическое окончание"), EndDatEdit);
    for (ui::TOrmelDataEditor* e : {BegDatEdit, PlanEndDatEdit, EndDatEdit})
        e->SetReadOnly(true);
    v->addWidget(period);
    InfoMemo = new QPlainTextEdit(this);
    InfoMemo->setObjectName(QStringLiteral("InfoMemo"));
    InfoMemo->setReadOnly(true);
    InfoMemo->setPlainText(QStringLiteral("Дата начала расчетов указывается только тогда, когда расчеты по договору начинаются "
                                          "не с даты начала действия договора. Если дата не указана, расчеты ведутся с даты "
                                          "начала действия договора."));
    InfoMemo->setMaximumHeight(70);
    v->addWidget(InfoMemo);
    NoPenjaCB = Bound<ui::TOrmelDBCheckBox>(this, DS.get(), QString(), "NoPenjaCB");
    auto* np = new QHBoxLayout;
    np->addWidget(NoPenjaCB);
    auto* npLabel = new QLabel(QStringLiteral("Не начислять пеню по данному договору"), this);
    npLabel->setObjectName(QStringLiteral("NoPenjaLabel"));
    np->addWidget(npLabel, 1);
    v->addLayout(np);
    v->addLayout(OkCancelRow(this, OkBtn, CancelBtn));
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

T_ArParamsFrm::~T_ArParamsFrm()
{
    for (ui::TOrmelDataEditor* e : {NachBegDatEdit, NoPenjaCB, BegDatEdit, PlanEndDatEdit, EndDatEdit})
        delete e;
}

bool T_ArParamsFrm::Init(db::TDataSet* ACDS, int AMode)
{
    CDS = ACDS;
    Mode = AMode;
    if (DS->DataSet() != CDS)
        DS->SetDataSet(CDS);
    const bool r = ViewMode(Mode);
    NachBegDatEdit->SetReadOnly(r);
    const bool noPenja = Has(CDS, "NoPenja");
    NoPenjaCB->SetDataField(noPenja ? QStringLiteral("NoPenja") : QString());
    NoPenjaCB->SetReadOnly(r);
    NoPenjaCB->setVisible(noPenja);
    if (auto* l = findChild<QLabel*>(QStringLiteral("NoPenjaLabel")))
        l->setVisible(noPenja);
    OkBtn->setEnabled(!r);
    return true;
}

void T_ArParamsFrm::OkClick()
{
    for (ui::TOrmelDataEditor* e : {NachBegDatEdit, NoPenjaCB})
        e->FinishEditing();
    // with no first penalty day the automatic penalty skips the contract: the user is told, not stopped
    if (HasValue(CDS, "FirstDayPenja") && CDS->FieldByName(QStringLiteral("FirstDayPenja")).AsInteger() == 0)
        ui::ShowWarningMsg(
            QStringLiteral("ВНИМАНИЕ!\r\n\r\nОтключен режим автоматического начисления пени для данного договора!"));
    accept();
}

bool ShowArParamsFrm(db::TDataSet* ACDS, int AMode, QWidget* AOwner)
{
    if (forms::IntOf(ACDS, "Parent_ID") != 0) {
        ui::ShowWarningMsg(
            QStringLiteral("Настройка параметров расчетов по договору возможна только из карточки договора!\r\n\r\n"
                           "Вернитесь на карточку договора и попробуйте снова"));
        return false;
    }
    return ShowOnSavePoint<T_ArParamsFrm>(ACDS, AMode, AOwner);
}

// -- the closing of a debtor ------------------------------------------------------------------------------

T_DolgFrm::T_DolgFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , DS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("DolgFrm"));
    setWindowTitle(QStringLiteral("\"Закрытие\" должника (задолженность)"));
    auto* v = new QVBoxLayout(this);
    DolgPanel = {nullptr, "", "IsDolg", "Dolg"};
    NDolgPanel = {nullptr, "N", "NIsDolg", "NDolg"};
    LDolgPanel = {nullptr, "L", "LIsDolg", "LDolg"};
    BuildGroup(DolgPanel, QString(), false, QString());
    BuildGroup(NDolgPanel, QStringLiteral("Подсистема \"ДВИЖИМОЕ и НЕДВИДИМОЕ ИМУЩЕСТВО\""), true,
        QStringLiteral("Классификатор причин \"закрытия\" должника"));
    BuildGroup(LDolgPanel, QStringLiteral("Подсистема \"ЗЕМЕЛЬНЫЕ УЧАСТКИ\""), true,
        QStringLiteral("Классификатор причин закрытия должника"));
    DolgPanel.Panel->setObjectName(QStringLiteral("DolgPanel"));
    NDolgPanel.Panel->setObjectName(QStringLiteral("NDolgPanel"));
    LDolgPanel.Panel->setObjectName(QStringLiteral("LDolgPanel"));
    // the subject closed by its contract, inside the property group
    ArDolgPanel = new QGroupBox(QStringLiteral("ВНИМАНИЕ! Субъект закрыт по договору."), NDolgPanel.Panel);
    ArDolgPanel->setObjectName(QStringLiteral("ArDolgPanel"));
    auto* al = new QHBoxLayout(ArDolgPanel);
    ArDolgEdit = Bound<ui::TOrmelDBTextEdit>(ArDolgPanel, DS.get(), QStringLiteral("ArDolg_ID"), "ArDolgEdit");
    ArDolgEdit->SetReadOnly(true);
    ArDogBtn = new QPushButton(QStringLiteral("Код договора"), ArDolgPanel);
    ArDogBtn->setObjectName(QStringLiteral("ArDogBtn"));
    al->addWidget(ArDolgEdit, 1);
    al->addWidget(ArDogBtn);
    static_cast<QFormLayout*>(NDolgPanel.Panel->layout())->addRow(ArDolgPanel);
    connect(ArDogBtn, &QPushButton::clicked, this, [] { services::ShowNotImplementedMsg(); });
    for (TGroup* g : {&DolgPanel, &NDolgPanel, &LDolgPanel})
        v->addWidget(g->Panel);
    ODolgPanel = new QGroupBox(QStringLiteral("ВНИМАНИЕ! Субъект закрыт по причине закрытия его УЧРЕДИТЕЛЯ."), this);
    ODolgPanel->setObjectName(QStringLiteral("ODolgPanel"));
    auto* ol = new QHBoxLayout(ODolgPanel);
    ODolgEdit = Bound<ui::TOrmelDBTextEdit>(ODolgPanel, DS.get(), QStringLiteral("ODolgID"), "ODolgEdit");
    ODolgEdit->SetReadOnly(true);
    ol->addWidget(ODolgEdit);
    v->addWidget(ODolgPanel);
    v->addLayout(OkCancelRow(this, OkBtn, CancelBtn));
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (OkClick())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

T_DolgFrm::~T_DolgFrm()
{
    for (TGroup* g : {&DolgPanel, &NDolgPanel, &LDolgPanel})
        Unbind(*g);
    ArDolgEdit->SetDataSource(nullptr);
    ODolgEdit->SetDataSource(nullptr);
}

void T_DolgFrm::BuildGroup(TGroup& AGroup, const QString& ACaption, bool ASubject, const QString& AReasonCaption)
{
    const QString p = QString::fromLatin1(AGroup.Prefix);
    AGroup.Panel = new QGroupBox(ACaption, this);
    auto* f = new QFormLayout(AGroup.Panel);
    AGroup.Check = new QCheckBox(QStringLiteral("\"Закрыть\" должника"), AGroup.Panel);
    AGroup.Check->setObjectName(p + QStringLiteral("IsDolgCB"));
    f->addRow(AGroup.Check);
    AGroup.Dat = Bound<ui::TOrmelDBDateEdit>(AGroup.Panel, DS.get(), p + QStringLiteral("Dolg_Dat"), "DatEdit");
    AGroup.Dat->setObjectName(p + QStringLiteral("Dolg_DatEdit"));
    f->addRow(QStringLiteral("Дата \"закрытия\""), AGroup.Dat);
    auto* user = Bound<ui::TOrmelDBLookupComboBox>(AGroup.Panel, DS.get(), p + QStringLiteral("Dolg_User_ID"), "UserEdit");
    user->setObjectName(p + QStringLiteral("Dolg_UserEdit"));
    try {
        db::TDataSet* users = &services::Services().RefBook(QStringLiteral("rUsersCDS"));
        services::OpenDataSetIfClosed(users);
        user->SetListSource(users, QStringLiteral("ID"), QStringLiteral("Name"));
    } catch (const std::exception&) {
    }
    user->SetReadOnly(true);
    AGroup.User = user;
    f->addRow(QStringLiteral("Пользователь"), user);
    AGroup.Prim = Bound<ui::TOrmelDBMemo>(AGroup.Panel, DS.get(), p + QStringLiteral("Dolg_Prim"), "PrimEdit");
    AGroup.Prim->setObjectName(p + QStringLiteral("Dolg_PrimEdit"));
    f->addRow(QStringLiteral("Примечание"), AGroup.Prim);
    AGroup.Prim->InnerWidget()->installEventFilter(this);
    if (ASubject) {
        auto* reason
            = Bound<ui::TOrmelDBLookupComboBox>(AGroup.Panel, DS.get(), p + QStringLiteral("SpDolgReason_ID"), "ReasonEdit");
        reason->setObjectName(p + QStringLiteral("SpDolgReasonEdit"));
        try {
            db::TDataSet* reasons = &services::Services().RefBook(QStringLiteral("SpDolgReasonCDS"));
            services::OpenDataSetIfClosed(reasons);
            reason->SetListSource(reasons, QStringLiteral("ID"), QStringLiteral("Name"));
        } catch (const std::exception&) {
        }
        AGroup.Reason = reason;
        AGroup.ReasonBtn = new QPushButton(QStringLiteral("Выбрать из справочника"), AGroup.Panel);
        AGroup.ReasonBtn->setObjectName(p + QStringLiteral("SpDolgReasonBtn"));
        auto* row = new QHBoxLayout;
        row->addWidget(reason, 1);
        row->addWidget(AGroup.ReasonBtn);
        f->addRow(QStringLiteral("Причина"), row);
        connect(AGroup.ReasonBtn, &QPushButton::clicked, this, [this, &AGroup, AReasonCaption] {
            db::TDataSet* reasons = &services::Services().RefBook(QStringLiteral("SpDolgReasonCDS"));
            services::ShowSpr(reasons, QStringLiteral("SpDolgReason"), AReasonCaption, true, this,
                static_cast<ui::TOrmelDBLookupComboBox*>(AGroup.Reason));
        });
    } else {
        AGroup.PrintDat
            = Bound<ui::TOrmelDBDateEdit>(AGroup.Panel, DS.get(), QStringLiteral("Dolg_PrintDat"), "Dolg_PrintDatEdit");
        f->addRow(QStringLiteral("Дата печати уведомления"), AGroup.PrintDat);
    }
    connect(AGroup.Check, &QCheckBox::toggled, this, [this, &AGroup](bool AOn) {
        if (!FShowing)
            Checked(AGroup, AOn);
    });
}

void T_DolgFrm::Unbind(TGroup& AGroup)
{
    for (ui::TOrmelDataEditor* e : {AGroup.Dat, AGroup.User, AGroup.Prim, AGroup.Reason, AGroup.PrintDat})
        if (e)
            e->SetDataSource(nullptr);
}

bool T_DolgFrm::Init(db::TDataSet* ACDS, int AMode, int AReestr)
{
    CDS = ACDS;
    Mode = AMode;
    Reestr = AReestr;
    // a record carries the groups it has fields for: a contract its own, a subject the two subsystems
    const std::pair<TGroup*, const char*> groups[]
        = {{&NDolgPanel, "NISDolg"}, {&LDolgPanel, "LISDolg"}, {&DolgPanel, "Dolg_User_ID"}};
    for (const auto& [g, field] : groups) {
        if (!Has(CDS, field)) {
            g->Panel->hide();
            Unbind(*g);
        }
    }
    const bool property = Has(CDS, "NISDolg");
    ODolgPanel->setVisible(HasValue(CDS, "ODolgID"));
    if (!Has(CDS, "ODolgID"))
        ODolgEdit->SetDataSource(nullptr);
    ArDolgPanel->setVisible(property && HasValue(CDS, "ArDolg_ID"));
    if (!Has(CDS, "ArDolg_ID"))
        ArDolgEdit->SetDataSource(nullptr);
    DS->SetDataSet(CDS);
    const bool view = ViewMode(Mode);
    for (const auto& [g, field] : groups) {
        if (!Has(CDS, field))
            continue;
        bool perRecord = false;
        g->Editable
            = !view && services::CheckUserRights(CDS, Reestr, Mode, QString::fromLatin1(g->Table), 0, false, perRecord, false);
        FShowing = true;
        g->Check->setChecked(forms::TextOf(CDS, g->Flag) == QLatin1String("Y"));
        FShowing = false;
        g->Check->setEnabled(g->Editable);
        for (ui::TOrmelDataEditor* e : {g->Dat, g->Prim, g->Reason, g->PrintDat})
            if (e)
                e->SetReadOnly(!g->Editable);
        if (g->ReasonBtn)
            g->ReasonBtn->setEnabled(g->Editable);
    }
    OkBtn->setEnabled(!view);
    adjustSize();
    return true;
}

void T_DolgFrm::Checked(TGroup& AGroup, bool AOn)
{
    const QString p = QString::fromLatin1(AGroup.Prefix);
    Put(CDS, QString::fromLatin1(AGroup.Flag), Variant(AOn ? QStringLiteral("Y") : QStringLiteral("N")));
    if (AOn) {
        Put(CDS, p + QStringLiteral("Dolg_Dat"), Variant(TDateTime::Today()));
        Put(CDS, p + QStringLiteral("Dolg_User_ID"), Variant(int32_t(services::GetCurrentUserID())));
        AGroup.Prim->setFocus();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(AGroup.Prim->InnerWidget()))
            memo->selectAll();
    } else {
        // the note stays: it tells why the debtor was closed
        Put(CDS, p + QStringLiteral("Dolg_Dat"), Variant::Null());
        Put(CDS, p + QStringLiteral("Dolg_User_ID"), Variant::Null());
        if (AGroup.Reason)
            Put(CDS, p + QStringLiteral("SpDolgReason_ID"), Variant::Null());
    }
}

bool T_DolgFrm::CheckGroup(const TGroup& AGroup, bool AReason)
{
    const QString p = QString::fromLatin1(AGroup.Prefix);
    if (!Has(CDS, AGroup.Flag) || forms::TextOf(CDS, AGroup.Flag) != QLatin1String("Y"))
        return true;
    if (AReason && !HasValue(CDS, (p + QStringLiteral("SpDolgReason_ID")).toLatin1().constData())) {
        ui::ShowWarningMsg(QStringLiteral("Причина \"закрытия\" обязательно должна быть указана!"));
        AGroup.Reason->setFocus();
        return false;
    }
    if (!HasValue(CDS, (p + QStringLiteral("Dolg_Dat")).toLatin1().constData())) {
        ui::ShowWarningMsg(QStringLiteral("Дата \"закрытия\" обязательно должна быть указана!"));
        AGroup.Dat->setFocus();
        return false;
    }
    if (forms::IntOf(CDS, (p + QStringLiteral("Dolg_User_ID")).toLatin1().constData()) == 0) {
        ui::ShowWarningMsg(QStringLiteral("Не установлен пользователь, выполнивший \"закрытие\" должника!"));
        return false;
    }
    return true;
}

bool T_DolgFrm::OkClick()
{
    for (const TGroup* g : {&DolgPanel, &NDolgPanel, &LDolgPanel})
        for (ui::TOrmelDataEditor* e : {g->Dat, g->Prim, g->Reason, g->PrintDat})
            if (e && e->isVisibleTo(this))
                e->FinishEditing();
    return (!DolgPanel.Panel->isVisibleTo(this) || CheckGroup(DolgPanel, false))
        && (!NDolgPanel.Panel->isVisibleTo(this) || CheckGroup(NDolgPanel, true))
        && (!LDolgPanel.Panel->isVisibleTo(this) || CheckGroup(LDolgPanel, true));
}

// a note opens in the memo window on a double click
bool T_DolgFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonDblClick)
        for (const TGroup* g : {&DolgPanel, &NDolgPanel, &LDolgPanel})
            if (g->Prim && AObject == g->Prim->InnerWidget()) {
                ui::EditDBMemoInWindow(*g->Prim, QStringLiteral("Примечание"));
                return true;
            }
    return TOrmelForm::eventFilter(AObject, AEvent);
}

bool ShowDolgFrm(db::TDataSet* ACDS, int AMode, int AReestr, QWidget* AOwner)
{
    return ShowOnSavePoint<T_DolgFrm>(ACDS, AMode, AOwner, AReestr);
}

} // namespace ormel::client::payments

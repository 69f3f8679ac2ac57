#include "client/payments/ArParamsForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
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
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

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

// "Выполнить" and "  Отменить" at the right of a row
template <typename TForm> forms::TNode OkCancelRow()
{
    using Self = TForm;
    return forms::Panel(forms::TLayout::Horizontal,
        {
            forms::Stretch(),
            forms::Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выполнить")),
            forms::Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("  Отменить")),
        })
        .Tight();
}

const forms::TNode& ArParamsLayout()
{
    using namespace forms;
    using Self = T_ArParamsFrm;
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {Field(ORMEL_MEMBER_AS(ui::TOrmelDBDateEdit, NachBegDatEdit), "NachBegDat",
                    QStringLiteral("Дата начала расчетов по договору"))})
                .Tight(),
            Group(ORMEL_MEMBER(PeriodGroup), QStringLiteral("Период действия договора"), TLayout::Form,
                {
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBDateEdit, BegDatEdit), "BegDat", QStringLiteral("Начало")).ReadOnly(),
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBDateEdit, PlanEndDatEdit), "PlanEndDat",
                        QStringLiteral("Планируемое окончание"))
                        .ReadOnly(),
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBDateEdit, EndDatEdit), "EndDat", QStringLiteral("Фактическое окончание"))
                        .ReadOnly(),
                }),
            Custom(ORMEL_MEMBER(InfoMemo)),
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBCheckBox, NoPenjaCB), ""),
                    Custom(ORMEL_MEMBER(NoPenjaLabel)).WithStretch(1),
                })
                .Tight(),
            OkCancelRow<T_ArParamsFrm>(),
        });
    return n;
}

// The names of a closing group's components and fields: the contract's group has no prefix, the
// subject's groups "N" (property) and "L" (land).
struct TGroupNames {
    const char *Panel, *Check, *Dat, *User, *Prim, *Reason, *ReasonBtn;
    QString Prefix;
};

forms::TNode GroupLayout(
    T_DolgFrm::TGroup T_DolgFrm::*AGroup, const TGroupNames& ANames, const QString& ACaption, std::vector<forms::TNode> AExtra)
{
    using namespace forms;
    using G = T_DolgFrm::TGroup;
    const QString& p = ANames.Prefix;
    const auto field = [&p](TNode AEditor, const char* AField) {
        AEditor.FieldName = p + QString::fromLatin1(AField);
        return AEditor;
    };
    std::vector<TNode> rows {
        Button(PartMember<QCheckBox>(AGroup, &G::Check, ANames.Check), QStringLiteral("\"Закрыть\" должника")),
        field(Field(PartMember<ui::TOrmelDBDateEdit>(AGroup, &G::Dat, ANames.Dat), "", QStringLiteral("Дата \"закрытия\"")),
            "Dolg_Dat"),
        field(Field(PartMember<ui::TOrmelDBLookupComboBox>(AGroup, &G::User, ANames.User), "", QStringLiteral("Пользователь"))
                  .ReadOnly(),
            "Dolg_User_ID"),
        field(Field(PartMember<ui::TOrmelDBMemo>(AGroup, &G::Prim, ANames.Prim), "", QStringLiteral("Примечание")), "Dolg_Prim"),
    };
    if (ANames.Reason)
        rows.push_back(Row(QStringLiteral("Причина"),
            {
                field(Field(PartMember<ui::TOrmelDBLookupComboBox>(AGroup, &G::Reason, ANames.Reason), ""), "SpDolgReason_ID")
                    .WithStretch(1),
                Button(
                    PartMember<QPushButton>(AGroup, &G::ReasonBtn, ANames.ReasonBtn), QStringLiteral("Выбрать из справочника")),
            }));
    for (TNode& n : AExtra)
        rows.push_back(std::move(n));
    return Group(PartMember<QGroupBox>(AGroup, &G::Panel, ANames.Panel), ACaption, TLayout::Form, std::move(rows));
}

const forms::TNode& DolgLayout()
{
    using namespace forms;
    using Self = T_DolgFrm;
    static const TNode n = Panel(TLayout::Vertical,
        {
            GroupLayout(&T_DolgFrm::DolgPanel,
                {"DolgPanel", "IsDolgCB", "Dolg_DatEdit", "Dolg_UserEdit", "Dolg_PrimEdit", nullptr, nullptr, QString()},
                QString(),
                {Field(PartMember<ui::TOrmelDBDateEdit>(&T_DolgFrm::DolgPanel, &T_DolgFrm::TGroup::PrintDat, "Dolg_PrintDatEdit"),
                    "Dolg_PrintDat", QStringLiteral("Дата печати уведомления"))}),
            // the subject closed by its contract, inside the property group
            GroupLayout(&T_DolgFrm::NDolgPanel,
                {"NDolgPanel", "NIsDolgCB", "NDolg_DatEdit", "NDolg_UserEdit", "NDolg_PrimEdit", "NSpDolgReasonEdit",
                    "NSpDolgReasonBtn", QStringLiteral("N")},
                QStringLiteral("Подсистема \"ДВИЖИМОЕ и НЕДВИДИМОЕ ИМУЩЕСТВО\""),
                {Group(ORMEL_MEMBER(ArDolgPanel), QStringLiteral("ВНИМАНИЕ! Субъект закрыт по договору."), TLayout::Horizontal,
                    {
                        Field(ORMEL_MEMBER_AS(ui::TOrmelDBTextEdit, ArDolgEdit), "ArDolg_ID").ReadOnly().WithStretch(1),
                        Button(ORMEL_MEMBER(ArDogBtn), QStringLiteral("Код договора")),
                    })}),
            GroupLayout(&T_DolgFrm::LDolgPanel,
                {"LDolgPanel", "LIsDolgCB", "LDolg_DatEdit", "LDolg_UserEdit", "LDolg_PrimEdit", "LSpDolgReasonEdit",
                    "LSpDolgReasonBtn", QStringLiteral("L")},
                QStringLiteral("Подсистема \"ЗЕМЕЛЬНЫЕ УЧАСТКИ\""), {}),
            Group(ORMEL_MEMBER(ODolgPanel), QStringLiteral("ВНИМАНИЕ! Субъект закрыт по причине закрытия его УЧРЕДИТЕЛЯ."),
                TLayout::Horizontal, {Field(ORMEL_MEMBER_AS(ui::TOrmelDBTextEdit, ODolgEdit), "ODolgID").ReadOnly()}),
            OkCancelRow<T_DolgFrm>(),
        });
    return n;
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
    forms::Build(*this, ArParamsLayout(), this, DS.get());
    InfoMemo->setReadOnly(true);
    InfoMemo->setPlainText(QStringLiteral("Дата начала расчетов указывается только тогда, когда расчеты по договору начинаются "
                                          "не с даты начала действия договора. Если дата не указана, расчеты ведутся с даты "
                                          "начала действия договора."));
    InfoMemo->setMaximumHeight(70);
    NoPenjaLabel->setText(QStringLiteral("Не начислять пеню по данному договору"));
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
    NoPenjaLabel->setVisible(noPenja);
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
    DolgPanel = {nullptr, "", "IsDolg", "Dolg"};
    NDolgPanel = {nullptr, "N", "NIsDolg", "NDolg"};
    LDolgPanel = {nullptr, "L", "LIsDolg", "LDolg"};
    forms::Build(*this, DolgLayout(), this, DS.get());
    SetUpGroup(DolgPanel, QString());
    SetUpGroup(NDolgPanel, QStringLiteral("Классификатор причин \"закрытия\" должника"));
    SetUpGroup(LDolgPanel, QStringLiteral("Классификатор причин закрытия должника"));
    connect(ArDogBtn, &QPushButton::clicked, this, [] { services::ShowNotImplementedMsg(); });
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

void T_DolgFrm::SetUpGroup(TGroup& AGroup, const QString& AReasonCaption)
{
    // the lists stay empty where the book cannot be read
    const auto list = [](ui::TOrmelDataEditor* AEditor, const char* ABook) {
        try {
            db::TDataSet* book = &services::Services().RefBook(QString::fromLatin1(ABook));
            services::OpenDataSetIfClosed(book);
            static_cast<ui::TOrmelDBLookupComboBox*>(AEditor)->SetListSource(book, QStringLiteral("ID"), QStringLiteral("Name"));
        } catch (const std::exception&) {
        }
    };
    list(AGroup.User, "rUsersCDS");
    AGroup.Prim->InnerWidget()->installEventFilter(this);
    if (AGroup.Reason) {
        list(AGroup.Reason, "SpDolgReasonCDS");
        connect(AGroup.ReasonBtn, &QPushButton::clicked, this, [this, &AGroup, AReasonCaption] {
            db::TDataSet* reasons = &services::Services().RefBook(QStringLiteral("SpDolgReasonCDS"));
            services::ShowSpr(reasons, QStringLiteral("SpDolgReason"), AReasonCaption, true, this,
                static_cast<ui::TOrmelDBLookupComboBox*>(AGroup.Reason));
        });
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

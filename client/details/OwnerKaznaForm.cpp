#include "client/details/OwnerKaznaForm.h"

#include "client/details/AttributeForms.h"
#include "client/details/KaznaOwnersMasterForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/services/data/WorkingCopies.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_OwnerKaznaFrm);

const TTimeSlicedDecl& T_OwnerKaznaFrm::Decl()
{
    static const TTimeSlicedDecl d = [] {
        TTimeSlicedDecl x = T_OwnerFrm::Decl();
        x.OtherAlias.clear();
        x.CurrentName = "Tek_OwnerKaznaFrm";
        x.DataSetName = "OwnerKaznaCDS_";
        x.Caption = QStringLiteral("Субъекты права, движение в казне");
        x.Grid.StorageName = QStringLiteral("Субъекты права и движение в казне");
        x.Grid.Columns.push_back({"LinkedName", QStringLiteral("Связь"), 16});
        return x;
    }();
    return d;
}

T_OwnerKaznaFrm::T_OwnerKaznaFrm(QWidget* AParent)
    : T_OwnerFrm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_OwnerKaznaFrm"));
    KaznaBtn = new QPushButton(QStringLiteral("Операции"), AddDelPanel);
    KaznaBtn->setObjectName(QStringLiteral("KaznaBtn"));
    static_cast<QHBoxLayout*>(AddDelPanel->layout())->insertWidget(2, KaznaBtn);
    OperationPopupMenu = new QMenu(KaznaBtn);
    OperationPopupMenu->setObjectName(QStringLiteral("OperationPopupMenu"));
    const struct {
        const char* Caption;
        TKaznaZabalansKind Kind;
        int Mode;
    } operations[] = {{"Включить в казну", kzKazna, 11}, {"Исключить из казны", kzKazna, 12},
        {"Включить на забаланс", kzZabalans, 11}, {"Исключить с забаланса", kzZabalans, 12}};
    for (const auto& o : operations) {
        QAction* a = OperationPopupMenu->addAction(QString::fromUtf8(o.Caption));
        QObject::connect(a, &QAction::triggered, this, [this, kind = o.Kind, mode = o.Mode] { DoKaznaOperation(kind, mode); });
    }
    KaznaBtn->setMenu(OperationPopupMenu);
    actServitude = AutoPopupMenu->addAction(QStringLiteral("Обременения"));
    actServitude->setObjectName(QStringLiteral("actServitude"));
    QObject::connect(actServitude, &QAction::triggered, this, [this] { ServitudeExecute(); });
}

T_OwnerKaznaFrm::~T_OwnerKaznaFrm() = default;

void T_OwnerKaznaFrm::BeforeOpen()
{
    T_OwnerFrm::BeforeOpen();
    // the encumbrances are offered on every register, the owners of a plot's premises on plots only
    NGetOwnersFromAppart->setVisible(AutoBtn->isVisibleTo(this));
    AutoBtn->setVisible(true);
}

void T_OwnerKaznaFrm::AfterOpen()
{
    T_OwnerFrm::AfterOpen();
    db::TDataSet* in = nullptr;
    OwnerDocLinks(CDS_, in, OwnersDocsOutLinkCDS);
    _ServitudeCDS = nullptr;
    services::FindClientDataSetByField(CDS_, _ServitudeCDS, QStringLiteral("SpServitudeReason_ID"));
}

void T_OwnerKaznaFrm::ApplyEditable(bool ARowEditable, bool AValueEditable)
{
    T_OwnerFrm::ApplyEditable(ARowEditable, AValueEditable);
    // the treasury is moved in edit modes of a card only
    KaznaBtn->setEnabled(!ViewMode() && CardForm);
    actServitude->setEnabled(_ServitudeCDS && CDS_ && CDS_->Active() && !CDS_->IsEmpty());
}

Variant T_OwnerKaznaFrm::Value(const QString& AName) const
{
    if (AName == QLatin1String("InsertedFlag"))
        return Variant(InsertedFlag);
    return T_OwnerFrm::Value(AName);
}

void T_OwnerKaznaFrm::SetValue(const QString& AName, const Variant& AValue)
{
    if (AName == QLatin1String("InsertedFlag"))
        InsertedFlag = AValue.AsBoolean();
}

void T_OwnerKaznaFrm::DoKaznaOperation(TKaznaZabalansKind AKind, int AMode)
{
    if (ViewMode() || !CardForm)
        return;
    if (InEdit(CDS_))
        CDS_->Post();
    if (RunCardKaznaMaster(*CardForm, AKind, AMode))
        CanEdit(false);
}

void T_OwnerKaznaFrm::ServitudeExecute()
{
    if (!_ServitudeCDS || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    if (InEdit(CDS_))
        CDS_->Post();
    if (!_ServitudeFrm)
        _ServitudeFrm = std::make_unique<T_ServitudeFrm>(this);
    _ServitudeFrm->setWindowFlags(Qt::Dialog);
    _ServitudeFrm->Init(CDS, _ServitudeCDS, false, Mode(), FReestr, DocsCDS);
    _ServitudeFrm->ShowModal();
}

} // namespace ormel::client::details

/*
 * Asks whether a register number is to be temporary or permanent, but only when the numbering
 * template carries the "[#]" tag. The record overload turns the row's register fields into a
 * category and passes it to the ID overload, which tests the template and then takes the answer
 * from the installed chooser function or, without one, from the modal window. A result of 0 means
 * the user cancelled and 1 that nothing had to be asked, so callers must keep the two apart.
 */
#include "client/services/leases/NumberKindChooser.h"

#include "client/services/core/Services.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/leases/Numbering.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ormel::client::services {

TChooseKindNReestrFrm::TChooseKindNReestrFrm(QWidget* AParent)
    : ui::TOrmelCustomForm(AParent)
{
    setObjectName(QStringLiteral("ChooseKindNReestrFrm"));
    setWindowTitle(QStringLiteral("Формирование реестрового номера"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Выберите вид реестрового номера:"), this));
    TempCB = new QRadioButton(QStringLiteral("Временный"), this);
    ConstantCB = new QRadioButton(QStringLiteral("Постоянный"), this);
    TempCB->setObjectName(QStringLiteral("TempCB"));
    ConstantCB->setObjectName(QStringLiteral("ConstantCB"));
    layout->addWidget(TempCB);
    layout->addWidget(ConstantCB);
    auto* buttons = new QHBoxLayout();
    OkBtn = new QPushButton(QStringLiteral("Выполнить"), this);
    CancelBtn = new QPushButton(QStringLiteral(" Отменить"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    OkBtn->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Taken after the last widget is in the layout, because the size hint depends on all of them.
    setFixedSize(sizeHint());
    Loaded();
}

void TChooseKindNReestrFrm::OkBtnClick()
{
    if (!TempCB->isChecked() && !ConstantCB->isChecked()) {
        ShowInfo(QStringLiteral("Необходимо указать вид реестрового номера!"));
        return;
    }
    accept();
}

int TChooseKindNReestrFrm::ChosenKind() const
{
    // Looks at the temporary button alone, so it would answer 3 with neither chosen; OkBtnClick
    // keeps the window from being accepted in that state.
    return TempCB->isChecked() ? 2 : 3;
}

TNumberKindChooser& NumberKindChooser()
{
    static TNumberKindChooser chooser;
    return chooser;
}

int ChooseNReestrNumberKind(int ACategoryID, int ABaseID)
{
    if (!NTemplateHasTag(ACategoryID, ABaseID, QStringLiteral("#")))
        return 1;
    // An empty function means no replacement is installed, and the window itself is shown.
    if (NumberKindChooser())
        return NumberKindChooser()();
    TChooseKindNReestrFrm form;
    return form.ShowModal() == QDialog::Accepted ? form.ChosenKind() : 0;
}

int ChooseNReestrNumberKind(db::TDataSet* AObject)
{
    // A null data set, a missing field and a Null value all read as 0.
    auto value = [&](const char* AName) {
        const db::TField* f = AObject ? AObject->FindField(QString::fromLatin1(AName)) : nullptr;
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    return ChooseNReestrNumberKind(GetReestrCategoryID(value("SpReestr_ID"), value("SpPodReestr_ID")), value("SpBase_ID"));
}

} // namespace ormel::client::services

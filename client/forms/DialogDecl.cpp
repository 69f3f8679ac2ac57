/*
 * Builds a dialog from its declaration in two stages: the constructor sets the caption, size and
 * data source, then BuildForm adds the declared body and the buttons.
 */
#include "client/forms/DialogDecl.h"

#include "db/DataSource.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::forms {

TDialogForm::TDialogForm(const TDialogDecl& ADecl, QWidget* AParent)
    : ui::TOrmelForm(AParent)
    , FDecl(ADecl)
    , FDS(std::make_unique<db::TDataSource>())
{
    DS = FDS.get();
    setWindowTitle(FDecl.Caption);
    // One positive dimension is enough: 400 and 0 give a minimum width of 400 and no minimum
    // height.
    if (FDecl.MinWidth > 0 || FDecl.MinHeight > 0)
        setMinimumSize(FDecl.MinWidth, FDecl.MinHeight);
}

TDialogForm::~TDialogForm() = default;

void TDialogForm::BuildForm()
{
    auto* root = new QVBoxLayout(this);
    auto* body = new QWidget(this);
    root->addWidget(body, 1);
    FRoot = Panel(TLayout::Form, FDecl.Body);
    BuildInto(FBuilt, *this, FRoot, body, DS);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkBtn = new QPushButton(FDecl.OkCaption, this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(FDecl.CancelCaption, this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    root->addLayout(buttons);
    // OkBtnClick runs only after CloseQuery agrees; false from either keeps the dialog open.
    // Cancel asks neither.
    QObject::connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (CloseQuery() && OkBtnClick())
            accept();
    });
    QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    // Comes last, when the body and both buttons exist.
    Loaded();
}

} // namespace ormel::client::forms

/*
 * Offers the profiles of a reference book in a combo box, with a button that opens the book itself
 * for choosing. Init has to run before the combo has a list; it binds ID as the key and Name as
 * the text. The button's path and Init use the same reference-book data set, and the user's choice
 * comes back through the record that SprChoice returns, not through a return value of the book's
 * window.
 */
#include "client/reports/ProfileForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/Services.h"
#include "client/services/openers/SprOpeners.h"
#include "ui/OrmelEditors.h"

#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::reports {

ORMEL_REGISTER_WINDOW(TProfileFrm, &TProfileFrm::Init);

TProfileFrm::TProfileFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("TProfileFrm"));
    setWindowTitle(QStringLiteral("Профили"));
    auto* root = new QHBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Профиль"), this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    root->addWidget(label);
    ProfileEdit = new ui::TOrmelLookupComboBox(this);
    ProfileEdit->setObjectName(QStringLiteral("ProfileEdit"));
    root->addWidget(ProfileEdit, 1);
    actProfil = new QPushButton(QStringLiteral("..."), this);
    actProfil->setToolTip(QStringLiteral("Выбрать из справочника"));
    root->addWidget(actProfil);
    connect(actProfil, &QPushButton::clicked, this, [this] { actProfilExecute(); });
    resize(480, 60);
}

bool TProfileFrm::Init()
{
    db::TDataSet& profiles = services::RefBookDataSet(QStringLiteral("SpProfileCDS"));
    // A set that is already open is used as it stands, without being read again.
    if (!profiles.Active())
        profiles.Open();
    ProfileEdit->SetListSource(&profiles, QStringLiteral("ID"), QStringLiteral("Name"));
    return true;
}

void TProfileFrm::actProfilExecute()
{
    db::TDataSet& profiles = services::RefBookDataSet(QStringLiteral("SpProfileCDS"));
    // The choice record is shared between calls, so it is emptied first; otherwise a choice left
    // by an earlier opening could be taken for this one.
    services::ClearSprCommonRecord(services::SprChoice());
    // closed without a choice, the combo keeps its value
    if (services::ShowSpr(&profiles, QStringLiteral("SpProfile"), QStringLiteral("Справочник профилей"), true, this, nullptr)
        && services::SprChoice().Choose)
        ProfileEdit->SetKey(Variant(int32_t(services::SprChoice().ID)));
}

} // namespace ormel::client::reports

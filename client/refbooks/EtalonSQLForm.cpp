/*
 * Shows the SQL text of one system query in a read-only modal dialog; the constructor builds the
 * empty dialog, and ShowSysQuery fills it and runs it.
 */
#include "client/refbooks/EtalonSQLForm.h"

#include "client/services/core/Services.h"
#include "ui/DBMemoForm.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ormel::client::refbooks {

TEtalonSQLFrm::TEtalonSQLFrm(QWidget* AParent)
    : QDialog(AParent)
{
    setObjectName(QStringLiteral("EtalonSQLFrm"));
    setWindowTitle(QStringLiteral("SQL-запрос реестра"));
    auto* layout = new QVBoxLayout(this);
    EtalonSQLEdit = new QPlainTextEdit(this);
    EtalonSQLEdit->setObjectName(QStringLiteral("EtalonSQLEdit"));
    EtalonSQLEdit->setReadOnly(true);
    // Long lines scroll instead of wrapping, so together with the fixed-width font the query keeps
    // its own layout.
    EtalonSQLEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    EtalonSQLEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ui::HighlightSQL(EtalonSQLEdit->document());
    layout->addWidget(EtalonSQLEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role in Qt, so the button box reports it through rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 600);
}

void TEtalonSQLFrm::ShowSysQuery(int ACode, const QString& ACaptionPrefix)
{
    // Looked up before anything is changed: if the code is unknown, the exception leaves the
    // caption and text as they were and no dialog appears.
    const services::TSysQuery& q = services::GetSysQuery(ACode);
    setWindowTitle(ACaptionPrefix + QStringLiteral(" [") + q.Caption + QLatin1Char(']'));
    EtalonSQLEdit->setPlainText(q.EtalonSQL);
    exec();
}

} // namespace ormel::client::refbooks

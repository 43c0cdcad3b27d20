/*
 * Collects the data of a stock posting and passes it to a function supplied by the caller, then
 * shows the text that function gives back. The dialog does no database work itself: Grabar turns
 * the fields into a PedidoPosteo, calls `postea_` and waits for its result. The fields are the
 * only state of the request, so pedido() and setPedido() can be used at any time to read or
 * prefill them.
 */
#include "vouchers/entry/dlg_grabar_stock.h"

#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The callback is stored and called at each Grabar, so whatever it captures must live as long as
// the dialog can post. It must not be empty, since calling an empty std::function throws.
DlgGrabarStock::DlgGrabarStock(const QString &TC, Postea postea, QWidget *parent)
    : QDialog(parent), postea_(std::move(postea))
{
    setWindowTitle(QStringLiteral("Grabar stock"));
    resize(900, 560);
    auto *capa = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Creates a line edit, names it and adds it to the form, so the order of the calls is the
    // order on screen. The object name lets a field be found with findChild.
    auto campo = [&](const QString &titulo, const char *nombre, const QString &valor = {}) {
        auto *e = new QLineEdit(valor, this);
        e->setObjectName(QLatin1StringView(nombre));
        form->addRow(titulo, e);
        return e;
    };
    tc_ = campo(QStringLiteral("Tipo de comprobante"), "tc", TC.trimmed());
    id_ = campo(QStringLiteral("Comprobante (sucursal, número, letra)"), "id");
    complemento_ = campo(QStringLiteral("Complemento"), "complemento", QStringLiteral("0"));
    // The date proposed comes from this workstation's clock. It is kept as text, and pedido()
    // passes it on without checking that it is a date.
    fecha_ = campo(QStringLiteral("Fecha"), "fecha", QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    deposito_ = campo(QStringLiteral("Depósito (vacío: el de cada línea o el por defecto)"), "deposito");
    transferencia_ = new QCheckBox(QStringLiteral("Transferencia entre depósitos"), this);
    transferencia_->setObjectName(QStringLiteral("transferencia"));
    form->addRow(QString(), transferencia_);
    destino_ = campo(QStringLiteral("Depósito destino"), "destino");
    motivo_ = campo(QStringLiteral("Motivo de stock (vacío: el por defecto)"), "motivo");
    tcOrigen_ = campo(QStringLiteral("Tipo del comprobante de origen"), "tcOrigen");
    cpteOrigen_ = campo(QStringLiteral("Comprobante de origen"), "cpteOrigen");
    auto *modos = new QHBoxLayout;
    inmediato_ = new QRadioButton(QStringLiteral("Inmediato"), this);
    inmediato_->setObjectName(QStringLiteral("inmediato"));
    lote_ = new QRadioButton(QStringLiteral("Por lote de sentencias"), this);
    lote_->setObjectName(QStringLiteral("lote"));
    // Radio buttons with the same parent exclude each other, so checking one clears the other and
    // pedido() needs to read only lote_.
    inmediato_->setChecked(true);
    modos->addWidget(inmediato_);
    modos->addWidget(lote_);
    form->addRow(QStringLiteral("Modo"), modos);
    capa->addLayout(form);
    texto_ = new QPlainTextEdit(this);
    texto_->setObjectName(QStringLiteral("texto"));
    texto_->setReadOnly(true);
    texto_->setLineWrapMode(QPlainTextEdit::NoWrap);
    capa->addWidget(texto_, 1);
    auto *botones = new QDialogButtonBox(this);
    grabar_ = botones->addButton(QStringLiteral("Grabar"), QDialogButtonBox::ActionRole);
    botones->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::RejectRole);
    connect(grabar_, &QPushButton::clicked, this, [this] { Grabar(); });
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    capa->addWidget(botones);
}

PedidoPosteo DlgGrabarStock::pedido() const
{
    // The voucher's key and the date lose the spaces around them; the warehouses, the motive and
    // the origin go exactly as typed. An empty field stays empty here, and choosing a default is
    // left to the posting.
    PedidoPosteo p;
    p.TC = tc_->text().trimmed();
    p.SucNroLetra = id_->text().trimmed();
    p.IdComplemento = complemento_->text().trimmed();
    p.fecha = fecha_->text().trimmed();
    p.deposito = deposito_->text();
    p.transferencia = transferencia_->isChecked();
    p.destino = destino_->text();
    p.motivo = motivo_->text();
    p.tcOrigen = tcOrigen_->text();
    p.cpteOrigen = cpteOrigen_->text();
    p.lote = lote_->isChecked();
    return p;
}

void DlgGrabarStock::setPedido(const PedidoPosteo &p)
{
    // Texts are set as given, without trimming, so a request read back through pedido() can differ
    // from `p` by the outer spaces of the key and the date.
    tc_->setText(p.TC);
    id_->setText(p.SucNroLetra);
    complemento_->setText(p.IdComplemento);
    fecha_->setText(p.fecha);
    deposito_->setText(p.deposito);
    transferencia_->setChecked(p.transferencia);
    destino_->setText(p.destino);
    motivo_->setText(p.motivo);
    tcOrigen_->setText(p.tcOrigen);
    cpteOrigen_->setText(p.cpteOrigen);
    (p.lote ? lote_ : inmediato_)->setChecked(true);
}

bool DlgGrabarStock::Grabar()
{
    QString texto;
    // The button is off during the call, so a second click cannot start another posting if the
    // callback lets events run.
    grabar_->setEnabled(false);
    const bool ok = postea_(pedido(), texto);
    grabar_->setEnabled(true);
    // On failure the fixed notice replaces the text, and anything the callback wrote into `texto`
    // is dropped. The fields are left as they were, ready for another try.
    texto_->setPlainText(ok ? texto : QStringLiteral("No se grabó el stock."));
    return ok;
}

QString DlgGrabarStock::textoMostrado() const { return texto_->toPlainText(); }

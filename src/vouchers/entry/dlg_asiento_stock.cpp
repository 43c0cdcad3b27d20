/*
 * Builds the stock entry of an articles grid, shows it and stores it on a second command. The
 * fields are gathered into a PedidoAsientoStock, from which Generar makes resultado_; Grabar
 * stores that result and does not read the fields again. The save button follows resultado_: it is
 * enabled only after an entry with content was generated, and goes off again when a new generation
 * starts or the entry is stored. The database work here goes through EjecutaPasos or ClsCmnCptes.
 */
#include "vouchers/entry/dlg_asiento_stock.h"

#include "vouchers/entry/cls_cmn_cptes.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/fechas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The grid and `cmn` are kept by reference, so both must outlive the dialog. The grid is read
// again at each Generar, not copied here.
DlgAsientoStock::DlgAsientoStock(ClsCmnCptes &cmn, const GrillaLineas &articulos, const QString &TC, QWidget *parent)
    : QDialog(parent), cmn_(cmn), articulos_(articulos)
{
    setWindowTitle(QStringLiteral("Asiento de stock"));
    resize(900, 560);
    auto *capa = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto *clave = new QHBoxLayout;
    tc_ = new QLineEdit(TC.trimmed(), this);
    sucursal_ = new QLineEdit(QStringLiteral("0001"), this);
    numero_ = new QLineEdit(QStringLiteral("00000001"), this);
    letra_ = new QLineEdit(QStringLiteral("X"), this);
    tc_->setMaxLength(4);
    sucursal_->setMaxLength(4);
    numero_->setMaxLength(8);
    letra_->setMaxLength(1);
    for (QLineEdit *e : {tc_, sucursal_, numero_, letra_}) clave->addWidget(e);
    form->addRow(QStringLiteral("Comprobante (tipo, sucursal, numero, letra)"), clave);
    fecha_ = new QLineEdit(teska::textoFecha(FechaServidor().date()), this);
    fecha_->setInputMask(QStringLiteral("99/99/9999"));
    form->addRow(QStringLiteral("Fecha"), fecha_);
    tipo_ = new QComboBox(this);
    // The title is what the operator sees; the kind itself travels as item data, which pedido()
    // and llenaMotivos() read back.
    for (const auto &[tipo, titulo] : TiposMovimientoStock()) tipo_->addItem(titulo, tipo);
    form->addRow(QStringLiteral("Tipo de movimiento"), tipo_);
    motivo_ = new QComboBox(this);
    motivo_->setEditable(true);
    form->addRow(QStringLiteral("Motivo"), motivo_);
    diferencias_ = new QCheckBox(QStringLiteral("Grilla de diferencias (lados invertidos)"), this);
    form->addRow(QString(), diferencias_);
    fila_ = new QSpinBox(this);
    fila_->setRange(0, 99999);
    fila_->setSpecialValueText(QStringLiteral("Toda la grilla"));
    form->addRow(QStringLiteral("Solo la linea"), fila_);
    capa->addLayout(form);

    texto_ = new QPlainTextEdit(this);
    texto_->setReadOnly(true);
    texto_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    capa->addWidget(texto_, 1);

    auto *botones = new QDialogButtonBox(this);
    generar_ = botones->addButton(QStringLiteral("Generar"), QDialogButtonBox::ActionRole);
    grabar_ = botones->addButton(QStringLiteral("Grabar"), QDialogButtonBox::ActionRole);
    botones->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::RejectRole);
    grabar_->setEnabled(false);
    capa->addWidget(botones);
    connect(generar_, &QPushButton::clicked, this, &DlgAsientoStock::Generar);
    connect(grabar_, &QPushButton::clicked, this, &DlgAsientoStock::Grabar);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after the kinds were added, so filling the combo does not trigger it; that is why
    // the first list of motives needs the direct call below.
    connect(tipo_, &QComboBox::currentIndexChanged, this, &DlgAsientoStock::llenaMotivos);
    llenaMotivos();
}

void DlgAsientoStock::llenaMotivos()
{
    // Clearing comes before the read, so a failed read cannot leave the motives of the previous
    // kind on offer. The combo is editable, and a code can still be typed then.
    motivo_->clear();
    EjecutaPasos(QStringLiteral("Asiento de stock"), {[&] {
                     for (const auto &[codigo, descripcion] : MotivosAsientoStock(tipo_->currentData().toInt()))
                         motivo_->addItem(codigo.trimmed() + QStringLiteral(" - ") + descripcion, codigo);
                 }});
}

PedidoAsientoStock DlgAsientoStock::pedido() const
{
    PedidoAsientoStock p;
    p.TC = tc_->text().trimmed();
    p.Sucursal = sucursal_->text().trimmed();
    p.Numero = numero_->text().trimmed();
    p.Letra = letra_->text().trimmed();
    p.Fecha = fecha_->text();
    p.TipoMov = tipo_->currentData().toInt();
    // A motive typed by hand is its code; a chosen one gives its own.
    const int i = motivo_->findText(motivo_->currentText());
    // For an item shown as "01 - Ajuste", choosing it gives its stored code, while typing just
    // "01" matches no item text and is passed on as it stands.
    p.Motivo = i >= 0 ? motivo_->itemData(i).toString() : motivo_->currentText();
    p.Diferencias = diferencias_->isChecked();
    p.Fila = fila_->value();
    return p;
}

void DlgAsientoStock::setPedido(const PedidoAsientoStock &p)
{
    tc_->setText(p.TC);
    sucursal_->setText(p.Sucursal);
    numero_->setText(p.Numero);
    letra_->setText(p.Letra);
    fecha_->setText(p.Fecha);
    // The kind goes before the motive, because a change of index refills the motives and would
    // wipe one already set. An unknown kind gives -1 from findData, which max turns into the first
    // item.
    tipo_->setCurrentIndex(std::max(0, tipo_->findData(p.TipoMov)));
    // MatchFixedString compares the codes as text without regard to case. A code that is not in
    // the list is put in the edit field, so pedido() still returns it.
    const int i = motivo_->findData(p.Motivo, Qt::UserRole, Qt::MatchFixedString);
    if (i >= 0) motivo_->setCurrentIndex(i);
    else motivo_->setEditText(p.Motivo);
    diferencias_->setChecked(p.Diferencias);
    fila_->setValue(p.Fila);
}

void DlgAsientoStock::Generar()
{
    // The former result is dropped before anything can fail, so a generation that stops halfway
    // leaves no old entry to be stored.
    resultado_ = ResultadoAsientoStock{};
    grabar_->setEnabled(false);
    QString texto;
    const bool hecho = EjecutaPasos(QStringLiteral("Asiento de stock"), {[&] {
        resultado_ = ArmaAsientoStock(cmn_, articulos_, pedido());
        const AsientoStock &a = resultado_.Asiento;
        // The summary is shown even when the entry is empty; the contra account's side and the
        // statements are added only when there is something to store.
        texto = ResumenAsientoStock(a);
        if (!a.vacio())
            texto += QStringLiteral("\n\nContracuenta al %1\n").arg(resultado_.EsDebito ? QStringLiteral("Debe")
                                                                                     : QStringLiteral("Haber"))
                     + a.Texto(Contexto().gBase());
    }});
    texto_->setPlainText(hecho ? texto : QString());
    grabar_->setEnabled(hecho && !resultado_.Asiento.vacio());
}

bool DlgAsientoStock::Grabar()
{
    // Grabar is public and can be called without the button, so the empty entry is checked here as
    // well.
    if (resultado_.Asiento.vacio()) return false;
    // Off while storing, and back on only if that fails, so another try is possible. After a
    // success it stays off until Generar makes a new entry, which keeps a second click from
    // storing the same one twice.
    grabar_->setEnabled(false);
    if (!cmn_.GrabaAsientoStock(resultado_.Asiento)) {
        grabar_->setEnabled(true);
        return false;
    }
    QString texto;
    // The entry is already stored at this point, so a failure in listing its lines leaves the text
    // empty but the method still returns true.
    EjecutaPasos(QStringLiteral("Asiento de stock"),
                 {[&] { texto = LineasGrabadasAsientoStock(resultado_.Asiento); }});
    texto_->setPlainText(texto);
    return true;
}

QString DlgAsientoStock::textoMostrado() const { return texto_->toPlainText(); }

/*
 * Turns the last saved window place into an opening plan and moves that place to and from an INI
 * group. PlanApertura takes the record and the screen areas as plain values, so a missing record
 * simply fails valida() and leads to the maximised plan. LeeGeometria and GuardaGeometria must
 * keep the same group and key names.
 */
#include "mainwindow/geometria_ventana.h"

#include "platform/sistema.h"

#include <QDir>
#include <QMargins>
#include <QSettings>

namespace {

const QString kGrupo = QStringLiteral("FrmV_TESKA");

} // namespace

PlanGeometria PlanApertura(const GeometriaGuardada &guardada, const QList<QRect> &pantallas, int inicial)
{
    PlanGeometria plan;
    if (guardada.valida())
        for (const QRect &p : pantallas)
            if (p.contains(guardada.marco)) {
                plan.normal = guardada.normal;
                plan.maximizar = guardada.maximizada;
                return plan;
            }
    // With no screens the plan keeps its null rectangle and asks for maximising.
    if (pantallas.isEmpty()) return plan;
    const QRect pantalla = pantallas.value(inicial >= 0 && inicial < pantallas.size() ? inicial : 0);
    // Frame thickness per side: normal.top 130 with marco.top 100 gives 30, so a screen starting
    // at y 0 yields a normal area starting at y 30.
    QMargins marco;
    if (guardada.valida())
        marco = QMargins(guardada.normal.left() - guardada.marco.left(), guardada.normal.top() - guardada.marco.top(),
                         guardada.marco.right() - guardada.normal.right(),
                         guardada.marco.bottom() - guardada.normal.bottom());
    plan.normal = pantalla.marginsRemoved(marco);
    // Margins larger than the screen would leave a rectangle of negative size.
    if (!plan.normal.isValid()) plan.normal = pantalla;
    plan.maximizar = true;
    return plan;
}

QString ArchivoGeometria()
{
    return QDir(DLL_Sistema::CarpetaConfiguracion()).filePath(QStringLiteral("ventana.ini"));
}

GeometriaGuardada LeeGeometria(const QString &archivo)
{
    QSettings s(archivo, QSettings::IniFormat);
    s.beginGroup(kGrupo);
    GeometriaGuardada g;
    g.normal = s.value(QStringLiteral("Normal")).toRect();
    g.marco = s.value(QStringLiteral("Marco")).toRect();
    g.maximizada = s.value(QStringLiteral("Maximizada"), false).toBool();
    g.anchoArbol = s.value(QStringLiteral("AnchoArbol"), 0).toDouble();
    return g;
}

void GuardaGeometria(const GeometriaGuardada &g, const QString &archivo)
{
    QSettings s(archivo, QSettings::IniFormat);
    s.beginGroup(kGrupo);
    s.setValue(QStringLiteral("Normal"), g.normal);
    s.setValue(QStringLiteral("Marco"), g.marco);
    s.setValue(QStringLiteral("Maximizada"), g.maximizada);
    s.setValue(QStringLiteral("AnchoArbol"), g.anchoArbol);
}

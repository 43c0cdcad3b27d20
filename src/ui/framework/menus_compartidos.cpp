/*
 * Builds a set of popup menus from one static table and turns the user's choice into a text
 * answer. The constructor walks the table once, creating menus, sub-menus and actions, and stores
 * on each action the properties that decide its answer. Emergente opens a menu by name and blocks;
 * a chosen action reaches elegido, which writes PRespuesta before Emergente returns. Items are
 * also indexed by lower-case name, so that callers can fetch them with Item or extend an item
 * array with AgregaElemento. One shared instance keeps the menus, the added elements and the last
 * answer between uses.
 */
#include "ui/framework/menus_compartidos.h"

#include "ui/framework/estilo_formulario.h"

#include <QAction>
#include <QMenu>

#include <QPointer>

namespace {

// What choosing an item does.
enum class Fila { Menu, SubMenu, Separador, Palabra, SinManejador, Tag, CaptionRecortada };
// Each value is a separate bit, so a row can combine them with | and the code tests them one by
// one with &. Sub|Arreglo is 1 + 2 = 3 and Arreglo|Sale is 2 + 8 = 10; a new flag needs the next
// free power of two, 32.
enum : unsigned {
    Sub = 1,       // inside the sub-menu above
    // This flag gives the action its "index" property, which AgregaElemento requires before it
    // will add elements under that name.
    Arreglo = 2,   // element 0 of an item array
    Oculto = 4,    // hidden from the start
    Sale = 8,      // hides the window after answering
    Marca = 16,    // carries a check mark, set on when chosen
};

// One row of the table. A row does not name its parent: it belongs to the nearest Menu row above
// it, or with Sub to the nearest SubMenu row, so moving a row can move the item to another menu.
struct DefFila {
    Fila tipo;
    // Becomes the object name of the menu or action. Items are looked up by it without regard to
    // case, menus by the exact spelling. Separators have none and cannot be looked up.
    const char *nombre;
    // Text shown to the user, in UTF-8; an & marks the letter after it as the keyboard mnemonic.
    const char *caption;
    // Answer stored in PRespuesta by Palabra rows. An empty string is a real answer that wipes the
    // previous one, whereas nullptr goes with rows that do not answer with a fixed word. Words
    // need not be unique: "AnularActual" comes from both MNU_EmergenteVI and MNU_EmergenteVII, so
    // a caller must know which menu it opened.
    const char *palabra;
    // Plain unsigned, because the | of two unscoped enumerators yields an integer that converts
    // here without a cast.
    unsigned banderas;
};

// The menus in the suite's order: each menu row, then its items.
const DefFila kTabla[] = {
    {Fila::Menu, "mnu_Emergente", "Emergente", nullptr, 0},
    {Fila::Palabra, "MNU_Emergente_Eliminar", "Eliminar", "Eliminar", Sale},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_Emergente_Ejecutar", "Ejecutar", "Ejecutar", Sale},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_Emergente_Cancelar", "Cancelar", "", Sale},
    {Fila::Menu, "MNU_EmergenteII", "EmergenteII", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteII_Consultar", "Consultar - Visualizar", "Consultar", Sale},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteII_Reimprimir", "Reimprimir", "Reimprimir", Sale},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::SinManejador, "MNU_EmergenteII_Cancelar", "Cancelar", nullptr, Sale},
    {Fila::Menu, "MNU_EmergenteIII", "EmergenteIII", nullptr, 0},
    {Fila::CaptionRecortada, "MNU_EmergenteIII_Tecnicos", "(Tecnico)", nullptr, Arreglo|Sale},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteIII_Cancelar", "Cancelar", "", Sale},
    {Fila::Menu, "MNU_EmergenteIV", "EmergenteIV", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteIV_Editar", "&Editar Solicitud", "EditarSolicitud", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::SinManejador, "MNU_EmergenteIV_Cancelar", "&Cancelar", nullptr, 0},
    {Fila::Menu, "MNU_EmergenteV", "EmergenteV", nullptr, 0},
    {Fila::Palabra, "Mnu_EmergenteV_Citar", "&Citar", "Citar", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "Mnu_EmergenteV_SeleccionarTodo", "&Seleccionar Todo", "seleccionar_todas", 0},
    {Fila::Palabra, "Mnu_EmergenteV_QuitarTodo", "&Quitar Todo", "deseleccionar_todas", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "Mnu_EmergenteV_EditarPostulante", "&Editar Ficha del Postulante", "Editar_Postulante", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "Mnu_EmergenteV_EliminarBusqueda", "Eliminar Resultado Busqueda", "EliminarResultadoBusqueda", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "Mnu_EmergenteV_Cancelar", "&Cancelar", "", 0},
    {Fila::Menu, "MNU_EmergenteVI", "EmergenteVI", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteVIAprobar", "Aprobar", "Aprobar", Marca},
    {Fila::Palabra, "MNU_CitarEvaluar", "Citar para &Evaluación", "CitarEvaluar", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteVIAnulBActual", "Anular para la Búsqueda Actual", "AnularActual", 0},
    {Fila::Palabra, "MNU_EmergenteVIAnulTodaslasB", "Anular para Todas las Búsquedas", "AnularTodas", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteVIEditaPostulante", "Editar la Ficha del Postulante", "EditaFichaPostulante", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::SinManejador, "MNU_EmergenteVICAncelar", "Cancelar", nullptr, 0},
    {Fila::Menu, "MNU_EmergenteVII", "EmergenteVII", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteVII_Presentar", "Presentar al Cliente", "PresentarAlCliente", 0},
    {Fila::Palabra, "MNU_EmergenteVII_Contratar", "Contratar", "Contratar", Marca},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteVIIDescartarEsta", "Descartar para esta Búsqueda", "AnularActual", 0},
    {Fila::Palabra, "MNU_EmergenteVIIDescartarTodas", "Descartar para Todas las Búsquedas", "AnularTodas", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteVIIVerEntrevistas", "Ver Entrevistas", "VerEntrevistas", 0},
    {Fila::Palabra, "MNU_EmergenteVIIVerEvaluaciones", "Ver Evaluaciones", "VerEvaluaciones", 0},
    {Fila::Palabra, "MNU_VerEntrevistasEvaluaciones", "Ver Entrevistas y Evaluaciones", "VerEntrevistasEvaluaciones", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::SinManejador, "MNU_EmergenteVCancelar", "Cancelar", nullptr, 0},
    {Fila::Menu, "MNU_EmergenteVIII", "EmergenteVIII", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteVIIIBuscar", "Buscar el Archivo", "Buscar", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteVIIIAbrirArchivo", "Abrir el Archivo", "Abrir", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteVIIICancelar", "Cancelar", "", 0},
    {Fila::Menu, "MNU_EmergenteIX", "EmergenteIX", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteIX_EliminarEntrevista", "Eliminar Entrevista", "EliminarEntrevista", 0},
    {Fila::Palabra, "MNU_EmergenteIX_EliminarEvaluacion", "Eliminar Evaluación", "EliminarEvaluacion", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteIX_Cancelar", "Cancelar", "", 0},
    {Fila::Menu, "mnu_EmergenteX", "EmergenteX", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteX_Eliminar", "Eliminar", "Eliminar", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::SinManejador, "MNU_EmergenteX_Cancelar", "Cancelar", nullptr, 0},
    {Fila::Menu, "MNU_EmergenteXI", "EmergenteXI", nullptr, 0},
    {Fila::SubMenu, "MNU_EmergenteXIEliminarMenu", "Eliminar Menu", nullptr, 0},
    {Fila::Tag, "MNU_EmergenteXIMenu", "(Menu)", nullptr, Sub|Arreglo},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXI_EliminarTodos", "Eliminar todos los menús", "EliminarTodos", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXICancelar", "Cancelar", "", 0},
    {Fila::Menu, "MNU_EmergenteXII", "EmergenteXII", nullptr, 0},
    {Fila::Palabra, "EmergenteXII_EditarOrden", "Editar Orden", "EditarOrden", 0},
    {Fila::Palabra, "EmergenteXII_FinalizarOrden", "Finalizar Orden", "FinalizarOrden", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "EmergenteXII_NuevaOrden", "Nueva Orden", "NuevaOrden", 0},
    {Fila::Palabra, "EmergenteXII_CargarTareaDiaria", "Cargar Tarea", "CargarTareasDiarias", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "EmergenteXII_CambiarFechas", "Cambiar Fechas  Cronograma", "CambiarFechas", 0},
    {Fila::Palabra, "EmergenteXII_CambiarCronograma", "Cambiar Cronograma ", "CambiarCronograma", 0},
    {Fila::Palabra, "EmergenteXII_CambiarOrigen", "Cambiar Comprobante Origen", "CambiarOrigen", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "EmergenteXII_CambiarEstado", "Cambiar Estado", "CambiarEstado", 0},
    {Fila::Palabra, "EmergenteXII_HistorialEstados", "Ver Historial Estados", "HistorialEstados", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "EmergenteXII_Eliminar", "Eliminar Ordenes Seleccionadas ", "EliminarOrdenes", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "EmergenteXII_SeleccionarTodas", "Seleccionar Todas", "SeleccionarTodas", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "EmergenteXII_Cancelar", "Cancelar", "", 0},
    {Fila::Menu, "MNU_EmergenteXIII", "EmergenteXIII", nullptr, 0},
    {Fila::SubMenu, "Mnu_Campos", "Campos", nullptr, 0},
    {Fila::Tag, "Mnu_Campo", "...", nullptr, Sub|Arreglo},
    {Fila::SubMenu, "MNU_Operadores", "Operadores", nullptr, 0},
    {Fila::Tag, "MNU_Operador", "...", nullptr, Sub|Arreglo},
    {Fila::SubMenu, "MNU_OperadoresLogicos", "Operadores Lógicos", nullptr, 0},
    {Fila::Tag, "MNU_OperadorLogico", "...", nullptr, Sub|Arreglo},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXIII_Cancelar", "Cancelar", "", 0},
    {Fila::Menu, "MNU_EmergenteXIV", "EmergenteXIV", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXIV_Agenda", "Abrir Agenda", "Agenda", 0},
    {Fila::Palabra, "MNU_EmergenteXIV_Sistema", "Información del Sistema", "Sistema", 0},
    {Fila::Palabra, "MNU_EmergenteXIV_Red", "Nuevo PDV", "Red", 0},
    {Fila::Palabra, "MNU_EmergenteXIV_TolvaneUpdate", "Tolvane Update", "TolvaneUpdate", 0},
    {Fila::Palabra, "MNU_EmergenteXIV_Apagar", "Apagar el Monitor", "Apagar", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::SinManejador, "MNU_EmergenteXIV_Cancelar", "Cancelar", nullptr, 0},
    {Fila::Menu, "MNU_EmergenteXV", "EmergenteXV", nullptr, 0},
    {Fila::SubMenu, "Vistas", "Vistas", nullptr, 0},
    {Fila::Palabra, "MNU_View_Icono", "Icono", "Iconos", Sub},
    {Fila::Palabra, "MNU_View_Icono_Pequeno", "Iconos Pequeños", "IconosPequeños", Sub},
    {Fila::Palabra, "MNU_View_Lista", "Lista", "Lista", Sub},
    {Fila::Palabra, "MNU_View_Reporte", "Reporte", "Reporte", Sub},
    {Fila::Menu, "MNU_Emergente_XVI", "Emergente_XVI", nullptr, 0},
    {Fila::Palabra, "MNU_InsertaVentanaPersonalizada", "Insertar Nueva Ventana Personalizada", "Insertar", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::SubMenu, "MNU_EliminaVentanaPersonalizada", "Eliminar Ventana Personalizada", nullptr, 0},
    {Fila::Tag, "MNU_VentanaPersonalizada", "(Vacio...)", nullptr, Sub|Arreglo},
    {Fila::Palabra, "MNU_EmergenteXVI_Cancelar", "Cancelar", "", 0},
    {Fila::Menu, "MNU_Emergente_XV", "Emergente_XV", nullptr, 0},
    {Fila::Palabra, "MNU_Emergente_XV_VerDetalle", "Ver Detalle", "VerDetalle", 0},
    {Fila::Separador, nullptr, "-", nullptr, Oculto},
    {Fila::Palabra, "MNU_Emergente_XV_VerAsiento", "Ver Asiento", "VerAsiento", Oculto},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_Emergente_XV_Cancelar", "Cancelar", "", 0},
    {Fila::Menu, "MNU_EmergenteXViIIi", "EmergenteXVIII", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXViII_LetraDefault", "Establecer como Predeterminada", "EstablecerDefault", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::SinManejador, "EmergenteXVIiI_Cancelar", "Cancelar", nullptr, 0},
    {Fila::Menu, "MNU_EmergenteXXV", "EmergenteXXV", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXXV_Depositar", "Depositar Cheques", "Depositar", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXXV_Cancelar", "Cancelar", "", 0},
    {Fila::Menu, "MNU_EmergenteXXVI", "EmergenteXXVI", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXXVI_Editar", "Editar", "Editar", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXXVI_Cancelar", "Cancelar", "Cancelar", 0},
    {Fila::Menu, "MNU_EmergenteXXVIII", "EmergenteXXVIII", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXXVIICambiaImporte", "Aplicar", "CambiarImporte", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXXVIICancelar", "Cancelar", "", 0},
    {Fila::Menu, "MNU_EmergenteXXIX", "EmergenteXXIX", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXXIXReimprimir", "Reimprimir", "Reimprimir", 0},
    {Fila::Palabra, "MNU_EmergenteXXIXEditarParte", "Ver Parte de Consumo", "EditarParte", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXXIXCancelar", "Cancelar", "", 0},
    {Fila::Menu, "mnu_EmergenteXXXI", "EmergenteXXXI", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXXXIAsiento", "&Ver Asiento", "VerAsiento", 0},
    {Fila::Palabra, "MNU_EmergenteXXXIRechazar", "&Rechazar", "Rechazar", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::SinManejador, "MNU_EmergenteXXXICancelar", "&Cancelar", nullptr, 0},
    {Fila::Menu, "mnu_EmergenteXXX", "EmergenteXXX", nullptr, 0},
    {Fila::Palabra, "MNU_EmergenteXXX_NoInformado", "Cambiar Importe", "cambiar", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::SinManejador, "MNU_EmergenteXXX_Cancelar", "Cancelar", nullptr, 0},
    {Fila::Menu, "mnu_emergenteXXXII", "EmergenteXXXII", nullptr, 0},
    {Fila::Palabra, "mnu_emergenteXXXII_Finalizar", "&Finalizar Nota de Pedido", "NP_Finalizar", 0},
    {Fila::Palabra, "mnu_emergenteXXXII_Nueva", "&Nueva Nota de Pedido", "NP_Nueva", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "mnu_emergenteXXXII_Cancelar", "&Cancelar", "NP_Cancelar", 0},
    {Fila::Menu, "mnu_emergenteXXXIII", "EmergenteXXXIII", nullptr, 0},
    {Fila::Palabra, "mnu_emergenteXXXIII_Finalizar", "&Finalizar Tarea (Completada)", "FinalizarTarea", 0},
    {Fila::Palabra, "mnu_emergenteXXXIII_Insertar", "&Insertar Tarea", "Insertar", 0},
    {Fila::Palabra, "mnu_emergenteXXXIII_Editar", "&Editar Tarea Original", "Editar", 0},
    {Fila::Palabra, "mnu_emergenteXXXIII_Usuario", "Cambiar &Técnico", "CambiaTecnico", 0},
    {Fila::Palabra, "mnu_emergenteXXXIII_Imprimir", "&Imprimir Tarea", "Imprimir", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "Mnu_emergenteXXXIII_Cargar", "Cargar &Tarea", "CargarTareasDiarias", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "mnu_emergenteXXXIII_CambiarEstado", " Cambiar Estado", "CambiarEstado", 0},
    {Fila::Palabra, "mnu_emergenteXXXIII_VerHistorial", "Ver Historial", "HistorialEstados", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::SinManejador, "mnu_emergenteXXXIII_Cancelar", "&Cancelar", nullptr, 0},
    {Fila::Menu, "mnu_EmergenteXXXIV", "EmergenteXXXIV", nullptr, 0},
    {Fila::Palabra, "mnu_EmergenteXXXIV_ArtSustituto", "&Cargar Artículo Sustituto", "ArtSustituto", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "mnu_EmergenteXXXIV_Cancelar", "Cancelar", "", 0},
    {Fila::Menu, "mnu_EmergenteXXXIIV", "EmergenteXXXIIV", nullptr, 0},
    {Fila::Palabra, "mnu_EmergenteXXXIIV_Nuevo", "&Nueva Novedad", "Nuevo", 0},
    {Fila::Palabra, "mnu_EmergenteXXXIIV_Edit", "&Editar Novedad", "Edit", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "mnu_EmergenteXXXIIV_ConvertirTarea", "&Convertir en Tarea", "ConvertirTarea", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "mnu_EmergenteXXXIIV_Cancelar", "&Cancelar", "", 0},
    {Fila::Menu, "mnu_EmergenteZ1", "EmergenteZ1", nullptr, 0},
    {Fila::Palabra, "mnu_EmergenteZ1_MarcarSel", "&Marcar los registros seleccionados", "MarCarSel", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "mnu_EmergenteZ1_QuitarSel", "&Quitar de la conciliacion los registros seleccionados", "QuitarSel", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "mnu_EmergenteZ1_VerAsiento", "&Ver detalle del Comprobante", "VerComprobante", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "mnu_EmergenteZ1_Cancelar", "&Cancelar", "Cancelar", 0},
    {Fila::Menu, "mnuRumbelI", "EmergenteRumbelI", nullptr, 0},
    {Fila::Palabra, "mnu_RumbelCopiarA", "Copiar Recibo a ...", "CopiarA", 0},
    {Fila::Palabra, "mnu_RumbelICancelar", "Cancelar", "Cancelar", 0},
    {Fila::Menu, "mnuEmergenteConcBancarias", "EmergenteConcBancarias", nullptr, 0},
    {Fila::Palabra, "mnuConcCargarAsiento", "&Cargar Asiento", "Cargar", 0},
    {Fila::Palabra, "mnuConcVerAsiento", "&Ver Asiento", "VerAsiento", 0},
    {Fila::Palabra, "mnuConcExportar", "&Exportar Grilla", "Exportar", 0},
    {Fila::Palabra, "mnuConcEliminar", "Eliminar de Conciliación", "Eliminar", 0},
    {Fila::Palabra, "mnu_ConcCancelar", "Cancelar", "", 0},
    {Fila::Menu, "mnuGourmet", "EmergenteGourmet", nullptr, 0},
    {Fila::Palabra, "mnu_ImprimirComanda", "Imprimir Comanda", "ImprimirComanda", 0},
    {Fila::Palabra, "mnuCerrarMesa", "Cerrar Mesa", "Cerrar", 0},
    {Fila::Palabra, "mnu_CobrarMesa", "Cobrar Mesa", "Cobrar", 0},
    {Fila::Palabra, "mnu_Reservar", "Reservar Mesa", "Reservar", 0},
    {Fila::Palabra, "mnu_CancelarReservar", "Cancelar Reserva", "CancelarReserva", 0},
    {Fila::Palabra, "mnu_UnificarMesa", "Unificar Mesa", "Unificar", 0},
    {Fila::Palabra, "mnu_CambiarMesa", "Cambiar Mesa", "CambiarMesa", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "mnuCancelar", "Cancelar", "", 0},
    {Fila::Menu, "mnu_Reparto", "EmergenteReparto", nullptr, 0},
    {Fila::Palabra, "mnu_RepartoModificarNP", "Modificar Pedido", "Modificar", 0},
    {Fila::Palabra, "mnu_RepartoAnularNP", "Anular Comprobante", "Anular", 0},
    {Fila::Palabra, "mnu_RepartoGenerarRM", "Generar Remito", "GenerarRM", 0},
    {Fila::Palabra, "mnu_RepartoCancelar", "Cancelar", "", 0},
    {Fila::Menu, "MNU_CRM", "MNU_CRM", nullptr, 0},
    {Fila::Palabra, "MNU_CRM_Reimpresion", "Reimprimir Comprobante por Pantalla", "Reimpresion", 0},
    {Fila::Palabra, "MNU_CRM_Cancelar_Click", "Cancelar", "", 0},
    {Fila::Menu, "MENU_EMERGENTE_CONSULTA_SALDOS", "EMERGENTE_CONSULTA_SALDOS", nullptr, 0},
    {Fila::Palabra, "MENU_EMERGENTE_CONSULTA_SALDOS_DETALLE_CPTES", "Detalle de Comprobantes Pendientes", "ACCESO_A_COMPROBANTES", 0},
    {Fila::Palabra, "MENU_EMERGENTE_CONSULTA_CTACTE", "Reporte Cuenta Corriente", "MENU_EMERGENTE_CONSULTA_CTACTE", 0},
    {Fila::Palabra, "MENU_EMERGENTE_CONSULTA_CTACTERES", "Reporte Cuenta Corriente Resumido", "MENU_EMERGENTE_CONSULTA_CTACTERES", 0},
    {Fila::Palabra, "MENU_EMERGENTE_CONSULTA_CH_CARTERA", "Consulta Cheques en Cartera", "ACCESO_A_CHEQUES_EN_CARTERA", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MENU_EMERGENTE_CONSULTA_SALDOS_COBRANAS", "Ingresar Cobranzas", "ACCESO_A_PAGOS_COBRANZAS", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MENU_EMERGENTE_CONSULTA_SALDOS_INGRESO_A_CUENTA", "Ingreso a Cuenta", "ACCESO_A_CUENTA", 0},
    {Fila::Palabra, "MENU_EMERGENTE_CONSULTA_SALDOS_CRM", "Ingreso a CRM del Cliente", "ACCESO_A_CRM", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL", "Enviar e-Mail", "MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MENU_EMERGENTE_CONSULTA_SALDOS_CANCELAR", "Cancelar", "", 0},
    {Fila::Menu, "MNU_EMERGENTE_COBRANZAS_GLOBALES", "EMERGENTE_COBRANZAS_GLOBALES", nullptr, 0},
    {Fila::Palabra, "MNU_EMERGENTE_COBRANZAS_GLOBALES_AGREGAR_CUOTAS", "Incrementar Cuotas", "INCREMENTAR_CUOTAS", 0},
    {Fila::Palabra, "MNU_EMERGENTE_COBRANZAS_GLOBALES_ANULAR", "Anular Comprobante", "CobGlobales_Anular", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES", "Aplicar Cobranzas Anteriores / Pagos Parciales (CB)", "CobGlobales_AplicaAnteriores", 0},
    {Fila::Palabra, "MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES_CBFP", "Aplicar Cobranzas Anteriores / Pagos Parciales (CBFP)", "CobGlobales_AplicaAnterioresCBFP", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_EMERGENTE_COBRANZAS_GLOBALES_CONSULTA_CLIENTE", "Consulta Cliente", "CobGlobales_ConsultaCliente", 0},
    {Fila::Separador, nullptr, "-", nullptr, 0},
    {Fila::Palabra, "MNU_ConsultaPlanDePagos", "Consulta Plan De Pagos", "CONSULTA_PLAN_DE_PAGOS", 0},
    {Fila::Palabra, "MNU_CobranzasGlobalesConsultaCancelacionCuotas", "Consulta Cancelación ", "CONSULTA_CANCELACION", 0},
    {Fila::SinManejador, "MNU_EMERGENTE_COBRANZAS_GLOBALES_Cancelar", "Cancelar", nullptr, 0},
    {Fila::Menu, "MNU_EMERGENTE_COMANDA_RESERVAS", "EMERGENTE_COMANDA_RESERVAS", nullptr, 0},
    {Fila::Palabra, "Mnu_Confirmada", "Confirmada", "Confirmada", 0},
    {Fila::Palabra, "Mnu_Cancelada", "Cancelada", "Cancelada", 0},
    {Fila::Palabra, "Mnu_AsignarMesa", "Asginar Mesa", "AsignarMesa", 0},
};

// Keeps nullptr as a null QString, and decodes the rest as UTF-8 because captions such as "Citar
// para &Evaluación" hold accented letters.
QString texto(const char *t) { return t ? QString::fromUtf8(t) : QString(); }

} // namespace

// Creates the menus in a single pass over kTabla, with `menu` and `submenu` remembering where the
// next item goes. This relies on the row order: the table must start with a Menu row, and a Sub
// item needs a SubMenu row before it in the same menu, otherwise a null pointer would be used.
FrmMenus::FrmMenus(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMenus"));
    QMenu *menu = nullptr, *submenu = nullptr;
    for (const DefFila &f : kTabla) {
        switch (f.tipo) {
        case Fila::Menu:
            // The menu is a child of this widget and is destroyed with it; menus_ only points to
            // it.
            menu = new QMenu(texto(f.caption), this);
            menu->setObjectName(texto(f.nombre));
            menus_.append(menu);
            // Forgets the sub-menu of the previous menu, so that a later Sub row cannot slip into
            // a menu that is already finished.
            submenu = nullptr;
            break;
        case Fila::SubMenu:
            // Stays current until the next SubMenu or Menu row. In MNU_EmergenteXIII, Mnu_Campo
            // goes into Mnu_Campos, then MNU_Operadores takes over and receives MNU_Operador.
            // Sub-menus are not added to menus_, so Menu() and Menus() do not know them.
            submenu = menu->addMenu(texto(f.caption));
            submenu->setObjectName(texto(f.nombre));
            break;
        case Fila::Separador: {
            // Separators go to the top-level menu even when a sub-menu is current, which is why
            // the one after MNU_OperadorLogico divides MNU_EmergenteXIII itself.
            QAction *s = menu->addSeparator();
            // A separator can be hidden together with its item, as before
            // MNU_Emergente_XV_VerAsiento. It is not entered in items_, so Item() cannot reach it
            // to show it later.
            s->setVisible(!(f.banderas & Oculto));
            break;
        }
        default:
            // Items without Sub return to the main menu although `submenu` is still set, as
            // MNU_EmergenteXVI_Cancelar does after its sub-menu. The kind travels as an int that
            // elegido casts back to Fila.
            nuevaAccion((f.banderas & Sub) ? submenu : menu, texto(f.nombre), texto(f.caption), int(f.tipo),
                        texto(f.palabra), f.banderas);
            break;
        }
    }
    // Load.
    PRespuesta.clear();
    bool plano = true;
    AplicarEstiloFormulario(this, plano, -1);
}

// Creates one action at the end of `menu`, which must not be null, and registers it in items_ and
// contenedor_. What elegido needs is stored as dynamic properties on the action, so a choice is
// handled without going back to the table, and AgregaElemento can copy the same behaviour to new
// elements.
QAction *FrmMenus::nuevaAccion(QMenu *menu, const QString &nombre, const QString &caption, int tipo,
                               const QString &palabra, unsigned banderas)
{
    auto *a = new QAction(caption, menu);
    a->setObjectName(nombre);
    a->setProperty("tipoRespuesta", tipo);
    a->setProperty("palabra", palabra);
    a->setProperty("sale", bool(banderas & Sale));
    a->setProperty("marca", bool(banderas & Marca));
    // The lower-case key makes lookups ignore case, which helps because the prefixes vary between
    // MNU_, Mnu_ and mnu_. The [] operator creates an empty list for a name not seen before.
    QVector<QAction *> &elementos = items_[nombre.toLower()];
    // Read before the append below, so the size is the position the action is about to take: the
    // first element gets 0.
    if (banderas & Arreglo) a->setProperty("index", int(elementos.size()));
    if (banderas & Marca) {
        a->setCheckable(true);
        // Marked items start out checked, before anyone has chosen them.
        a->setChecked(true);
    }
    // The action still exists and is registered, so a caller can obtain it through Item() and make
    // it visible.
    if (banderas & Oculto) a->setVisible(false);
    menu->addAction(a);
    elementos.append(a);
    // Remembers the menu or sub-menu that really holds the action; AgregaElemento uses it to
    // insert new elements beside the old ones.
    contenedor_.insert(a, menu);
    // Using this object as context ends the connection when it is destroyed, so the lambda cannot
    // run on a dead FrmMenus.
    connect(a, &QAction::triggered, this, [this, a] { elegido(a); });
    return a;
}

// Turns a chosen action into an answer according to its stored kind. During Emergente it runs
// while exec() is still in progress, so PRespuesta is ready when that call returns.
void FrmMenus::elegido(QAction *a)
{
    switch (Fila(a->property("tipoRespuesta").toInt())) {
    case Fila::Palabra:
        // Qt toggles a checkable action when the user chooses it, so a checked item arrives here
        // unchecked; setting it again keeps the mark on. setChecked does not emit triggered, so
        // this does not call elegido again.
        if (a->property("marca").toBool()) a->setChecked(true);
        PRespuesta = a->property("palabra").toString();
        break;
    case Fila::Tag:
        // nuevaAccion sets no "tag", so an element 0 from the table answers with an empty string
        // until a caller gives it that property. Elements from AgregaElemento carry the tag they
        // were created with.
        PRespuesta = a->property("tag").toString();
        break;
    case Fila::CaptionRecortada:
        // The answer is the visible caption without outer blanks: " Turno 1 " gives "Turno 1".
        // Changing the caption therefore changes the answer.
        PRespuesta = a->text().trimmed();
        break;
    // SinManejador items leave PRespuesta untouched. If it held "Eliminar" before, it still does
    // after MNU_EmergenteX_Cancelar, while a Cancelar row with an empty word clears it.
    default:
        break;
    }
    // Kept outside the switch because it applies to any kind: MNU_EmergenteII_Cancelar gives no
    // answer but still hides the window. It comes last, so the answer is already stored by then.
    if (a->property("sale").toBool()) Salir();
}

// Hides this window without destroying it; the menus and PRespuesta remain for the caller to read.
void FrmMenus::Salir() { hide(); }

QMenu *FrmMenus::Menu(const QString &nombre) const
{
    // The comparison respects case, unlike Item(). Names can be very close: MNU_EmergenteXV holds
    // the Vistas sub-menu, while MNU_Emergente_XV holds MNU_Emergente_XV_VerDetalle.
    for (QMenu *m : menus_)
        if (m->objectName() == nombre) return m;
    return nullptr;
}

// Names come in table order, because the constructor appends each menu as it meets its row;
// sub-menus are left out.
QStringList FrmMenus::Menus() const
{
    QStringList r;
    for (const QMenu *m : menus_) r << m->objectName();
    return r;
}

// `indice` is the position among the actions registered under the same name, so an item that is
// not an array is found at 0.
QAction *FrmMenus::Item(const QString &nombre, int indice) const
{
    const auto it = items_.constFind(nombre.toLower());
    // The end check must come first, since `it` cannot be dereferenced for an unknown name. With
    // one element registered, index 0 is valid, while 1 and -1 give nullptr.
    if (it == items_.constEnd() || indice < 0 || indice >= it->size()) return nullptr;
    return it->at(indice);
}

// Adds an element to an item array by imitating its last one: same name, same menu and same kind
// of answer, with its own caption, index and tag. The menu owns the new action, and the caller
// gets a pointer to it.
QAction *FrmMenus::AgregaElemento(const QString &arreglo, const QString &caption, const QString &tag)
{
    const auto it = items_.find(arreglo.toLower());
    // Only names whose first action carries "index", that is, rows with Arreglo, can grow.
    // "Mnu_Campo" is accepted; "MNU_View_Lista" or an unknown name returns nullptr and changes
    // nothing.
    if (it == items_.end() || it->isEmpty() || !it->first()->property("index").isValid()) return nullptr;
    // Building on the last element rather than the first keeps the order on screen equal to the
    // index order.
    QAction *ultimo = it->last();
    QMenu *menu = contenedor_.value(ultimo);
    const QList<QAction *> acciones = menu->actions();
    const qsizetype pos = acciones.indexOf(ultimo);
    // Finds the action that follows the array, since Qt inserts before a given action. After
    // MNU_EmergenteIII_Tecnicos comes a separator, so new elements stay above it; Mnu_Campo is
    // alone in its sub-menu, so this is nullptr and insertAction appends at the end.
    QAction *despues = pos + 1 < acciones.size() ? acciones.at(pos + 1) : nullptr;

    auto *a = new QAction(caption, menu);
    a->setObjectName(ultimo->objectName());
    // Copies what elegido reads, so the new element answers the way its array does. Visibility is
    // not among these properties: the new action starts visible even if the one it imitates is
    // hidden.
    for (const char *p : {"tipoRespuesta", "palabra", "sale", "marca"}) a->setProperty(p, ultimo->property(p));
    // Must be read before the append below: with only element 0 present the size is 1, which
    // becomes the new index.
    a->setProperty("index", int(it->size()));
    // Stored for any kind of array, but elegido reads it only for Tag items; a CaptionRecortada
    // element answers with its caption instead.
    a->setProperty("tag", tag);
    menu->insertAction(despues, a);
    it->append(a);
    // Needed for the next call, which will take this action as the last one and look up its menu
    // here.
    contenedor_.insert(a, menu);
    connect(a, &QAction::triggered, this, [this, a] { elegido(a); });
    return a;
}

// Opens the menu at `lugar`, in global screen coordinates, and blocks until it closes. PRespuesta
// is not reset first, so closing the menu without a choice leaves the earlier answer in place.
void FrmMenus::Emergente(const QString &menu, const QPoint &lugar)
{
    // An unknown name, or one written with different case, opens nothing and returns at once.
    if (QMenu *m = Menu(menu)) m->exec(lugar);
}

FrmMenus &FrmMenusCompartido()
{
    // The QPointer becomes null if the window is destroyed elsewhere, and the next call then
    // builds a new one from the table. Elements added with AgregaElemento, and references to the
    // old window, do not survive that.
    static QPointer<FrmMenus> instancia;
    if (!instancia) instancia = new FrmMenus();
    return *instancia;
}

-- Statistics database (QX_ESTADISTICAS): it holds only the settings table,
-- with the same definition as in the main database.

-- The suite's settings: one row per key and group.
CREATE TABLE TA_CONFIGURACION (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,  -- row id for editable row sets
    GRUPO VARCHAR(50) COLLATE SERVIDOR,
    CLAVE VARCHAR(100) COLLATE SERVIDOR,
    VALOR TEXT COLLATE SERVIDOR,
    VALORAUX TEXT COLLATE SERVIDOR,
    PoliticaNegocio BIT,
    UNIQUE (CLAVE, GRUPO)
);
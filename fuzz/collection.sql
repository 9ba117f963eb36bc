-- A small collection in the program's own schema, with small pages so that the fuzzer's inputs
-- stay small: two sound sections, one whose points another program changed, characteristics
-- with odd values. scripts/fuzz-collection.sh builds it with the stock sqlite3 shell, then adds
-- sections with profils-cli import, as a user's collection is made.
PRAGMA page_size = 512;
CREATE TABLE PROFILES (Nom TEXT COLLATE NOCASE NOT NULL, X REAL, Y REAL, cpteur INTEGER PRIMARY KEY AUTOINCREMENT, NomPlie TEXT);
CREATE TABLE TYPE_PROFILS (Nom TEXT COLLATE NOCASE NOT NULL, Epaisseur REAL, Courbure REAL, alpha REAL, Cm0 REAL, Czmax REAL, Cz_a_fmax REAL, Cx_a_fmax REAL, Cxmin REAL, Cz_a_Cxmin REAL, Fmax REAL, Commentaire TEXT, NomPlie TEXT);
CREATE INDEX PROFILES_NomPlie ON PROFILES (NomPlie, Nom COLLATE BINARY);
CREATE INDEX TYPE_PROFILS_NomPlie ON TYPE_PROFILS (NomPlie);
INSERT INTO PROFILES (Nom, X, Y, NomPlie) VALUES
  ('NACA 0012', 1, 0.00126, 'naca 0012'), ('NACA 0012', 0.75, 0.03, 'naca 0012'),
  ('NACA 0012', 0.5, 0.0529, 'naca 0012'), ('NACA 0012', 0.25, 0.0596, 'naca 0012'),
  ('NACA 0012', 0.05, 0.0378, 'naca 0012'), ('NACA 0012', 0, 0, 'naca 0012'),
  ('NACA 0012', 0.05, -0.0378, 'naca 0012'), ('NACA 0012', 0.25, -0.0596, 'naca 0012'),
  ('NACA 0012', 0.5, -0.0529, 'naca 0012'), ('NACA 0012', 0.75, -0.03, 'naca 0012'),
  ('NACA 0012', 1, -0.00126, 'naca 0012'),
  ('Éole', 1, 0, 'éole'), ('Éole', 0.5, 0.06, 'éole'), ('Éole', 0, 0, 'éole'), ('Éole', 0.5, -0.02, 'éole'),
  ('Éole', 1, 0, 'éole'),
  ('CHANGÉ', 1, 0, 'changé'), ('CHANGÉ', 0.5, 'abc', 'changé'), ('CHANGÉ', 0, 0, 'changé'),
  ('CHANGÉ', 0.5, 9e999, 'changé'), ('CHANGÉ', x'00ff', NULL, 'changé');
INSERT INTO TYPE_PROFILS (Nom, Epaisseur, Courbure, Czmax, Cxmin, Fmax, Commentaire, NomPlie) VALUES
  ('NACA 0012', 12, 0, 1.2, 60, 80, 'NACA Report 824', 'naca 0012'),
  ('Éole', 6, 2, 'beaucoup', -9e999, NULL, NULL, 'éole'),
  ('Non Documenté', NULL, NULL, NULL, NULL, NULL, NULL, 'non documenté');

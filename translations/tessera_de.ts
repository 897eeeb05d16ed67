<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>MainForm</name>
    <message>
        <location filename="../demo/mainform.ui" line="+14"/>
        <source>Tessera Bench</source>
        <translation>Tessera Bench</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Result fields:</source>
        <translation>Ergebnisfelder:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>Choose records where @ of the following apply</source>
        <translation>Datensätze wählen, auf die @ der folgenden Bedingungen zutreffen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>@ of the following apply</source>
        <translation>@ der folgenden Bedingungen treffen zu</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>all</source>
        <translation>alle</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>any</source>
        <translation>eine</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>not all</source>
        <translation>nicht alle</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Add &amp;Bracket</source>
        <translation>&amp;Klammer hinzufügen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Add &amp;Condition</source>
        <translation>&amp;Bedingung hinzufügen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>&amp;Delete Current Row</source>
        <translation>Aktuelle Zeile &amp;löschen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source> &amp;Available fields</source>
        <translation> &amp;Verfügbare Felder</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Result fields</source>
        <translation>Ergebnisfelder</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Create result field</source>
        <translation>Ergebnisfeld anlegen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Delete result field</source>
        <translation>Ergebnisfeld löschen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Sorting type</source>
        <translation>Sortierung</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Not Sorted</source>
        <translation>Unsortiert</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Ascending</source>
        <translation>Aufsteigend</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Descending</source>
        <translation>Absteigend</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Sorted</source>
        <translation>Sortiert</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location line="+47"/>
        <source> Description </source>
        <translation> Beschreibung </translation>
    </message>
    <message>
        <location line="+24"/>
        <source>SQL</source>
        <translation>SQL</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Query result</source>
        <translation>Abfrageergebnis</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&amp;Query</source>
        <translation>&amp;Abfrage</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Recent Queries</source>
        <translation>&amp;Zuletzt geöffnete Abfragen</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Tool bar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>&amp;New Query</source>
        <translation>&amp;Neue Abfrage</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Open Query...</source>
        <translation>Abfrage ö&amp;ffnen...</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+3"/>
        <source>Open Query</source>
        <translation>Abfrage öffnen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Save Query</source>
        <translation>Abfrage &amp;speichern</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+3"/>
        <source>Save Query</source>
        <translation>Abfrage speichern</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Save Query &amp;As...</source>
        <translation>Abfrage speichern &amp;unter...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+Shift+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Build Query</source>
        <translation>Abfrage &amp;erstellen</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+3"/>
        <source>Build Query</source>
        <translation>Abfrage erstellen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Activate query panel</source>
        <translation>Abfragefeld einschalten</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Show result</source>
        <translation>Ergebnis zeigen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>A&amp;ctive</source>
        <translation>A&amp;ktiv</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Edit structure...</source>
        <translation>Struktur &amp;bearbeiten...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Edit result fields...</source>
        <translation>Ergebnisfelder be&amp;arbeiten...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Ex&amp;port result...</source>
        <translation>Ergebnis e&amp;xportieren...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>E&amp;xit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../controls/controlsaccessible.cpp" line="+80"/>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <location filename="../controls/filterrowcontrols.cpp" line="+48"/>
        <source>Header row menu</source>
        <translation>Menü der Kopfzeile</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Row %1 menu</source>
        <translation>Menü der Zeile %1</translation>
    </message>
    <message>
        <location line="+161"/>
        <source>Link word: %1</source>
        <translation>Verknüpfungswort: %1</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Field: %1</source>
        <translation>Feld: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Operation: %1</source>
        <translation>Operation: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Value: %1</source>
        <translation>Wert: %1</translation>
    </message>
    <message>
        <location line="+83"/>
        <source>The structure has no field %1: pick another field</source>
        <translation>Die Struktur hat kein Feld %1: ein anderes Feld wählen</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The structure has no operation %1</source>
        <translation>Die Struktur hat keine Operation %1</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Second value: %1</source>
        <translation>Zweiter Wert: %1</translation>
    </message>
    <message>
        <location filename="../controls/querypanelundo.cpp" line="+145"/>
        <source>Change link word</source>
        <translation>Verknüpfungswort ändern</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Load query</source>
        <translation>Abfrage laden</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Edit result fields</source>
        <translation>Ergebnisfelder bearbeiten</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Change value</source>
        <translation>Wert ändern</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Change field</source>
        <translation>Feld ändern</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Change operation</source>
        <translation>Operation ändern</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Add bracket</source>
        <translation>Klammer hinzufügen</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+34"/>
        <source>Add condition</source>
        <translation>Bedingung hinzufügen</translation>
    </message>
    <message>
        <location line="-24"/>
        <source>Delete row</source>
        <translation>Zeile löschen</translation>
    </message>
    <message>
        <location filename="../examples/querypanel/querypanelwindow.cpp" line="+46"/>
        <source>Choose a date</source>
        <translation>Datum wählen</translation>
    </message>
</context>
<context>
    <name>querypanel-example</name>
    <message>
        <location filename="../examples/querypanel/main.cpp" line="+31"/>
        <source>Tessera query panel</source>
        <translation>Tessera-Abfragefeld</translation>
    </message>
</context>
<context>
    <name>tbench</name>
    <message>
        <location filename="../demo/main.cpp" line="+20"/>
        <source>Builds database queries by pointing and clicking. Without arguments it opens the sample structure on the sample database DBDEMOS.</source>
        <translation>Erstellt Datenbankabfragen durch Zeigen und Klicken. Ohne Argumente öffnet es die Beispielstruktur auf der Beispieldatenbank DBDEMOS.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The database: an alias of the aliases file, a URL or an SQLite file. Without a structure file, a structure is made from it.</source>
        <translation>Die Datenbank: ein Alias der Aliasdatei, eine URL oder eine SQLite-Datei. Ohne Strukturdatei wird aus ihr eine Struktur erstellt.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>A structure file to open.</source>
        <translation>Eine zu öffnende Strukturdatei.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A query file to open.</source>
        <translation>Eine zu öffnende Abfragedatei.</translation>
    </message>
</context>
<context>
    <name>tessera::DatabaseDialog</name>
    <message>
        <location filename="../demo/databasedialog.cpp" line="+23"/>
        <source>New structure from database</source>
        <translation>Neue Struktur aus Datenbank</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Tessera Bench reads the tables and views of the database and makes a structure that offers them all. Which database?</source>
        <translation>Tessera Bench liest die Tabellen und Sichten der Datenbank und erstellt eine Struktur, die sie alle anbietet. Welche Datenbank?</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Alias:</source>
        <translation>&amp;Alias:</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>No aliases yet: they are defined in %1.</source>
        <translation>Noch keine Aliase: sie werden in %1 festgelegt.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;URL:</source>
        <translation>&amp;URL:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>postgresql://user@host:port/dbname, mariadb://user@host:port/dbname or sqlite:PATH. No password here: the server asks for one when it needs it.</source>
        <translation>postgresql://benutzer@host:port/dbname, mariadb://benutzer@host:port/dbname oder sqlite:PFAD. Kein Passwort hier: der Server fragt danach, wenn er eines braucht.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>SQLite &amp;file:</source>
        <translation>SQLite-&amp;Datei:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Browse...</source>
        <translation>Du&amp;rchsuchen...</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>&amp;Make Structure</source>
        <translation>Struktur &amp;erstellen</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>SQLite Database File</source>
        <translation>SQLite-Datenbankdatei</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>SQLite databases (*.db *.sqlite *.sqlite3)</source>
        <translation>SQLite-Datenbanken (*.db *.sqlite *.sqlite3)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>tessera::KeyLinksDialog</name>
    <message>
        <location filename="../editor/keylinksdialog.cpp" line="+20"/>
        <source>Links from foreign keys</source>
        <translation>Verknüpfungen aus Fremdschlüsseln</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Every foreign key between the structure&apos;s tables has a link already.</source>
        <translation>Jeder Fremdschlüssel zwischen den Tabellen der Struktur hat bereits eine Verknüpfung.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Foreign keys without a link; the checked ones are added as inner joins:</source>
        <translation>Fremdschlüssel ohne Verknüpfung; die markierten werden als Inner Joins hinzugefügt:</translation>
    </message>
</context>
<context>
    <name>tessera::Messages</name>
    <message>
        <location filename="../controls/translations.cpp" line="+31"/>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Invalid operator index%1</source>
        <translation>Ungültiger Operatorindex%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Operator not found %1</source>
        <translation>Operator nicht gefunden: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid table index%1</source>
        <translation>Ungültiger Tabellenindex%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid link index %1</source>
        <translation>Ungültiger Verknüpfungsindex %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid field index %1</source>
        <translation>Ungültiger Feldindex %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>List index out of bounds (%1)</source>
        <translation>Listenindex außerhalb des Bereichs (%1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No table accessor to read the type of field %1</source>
        <translation>Kein Tabellenzugriff, um den Typ des Feldes %1 zu lesen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No such table %1</source>
        <translation>Keine Tabelle %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cann&apos;t find path between tabels</source>
        <translation>Kein Weg zwischen den Tabellen gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Two tables are named %1</source>
        <translation>Zwei Tabellen heißen %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Two operations are named %1</source>
        <translation>Zwei Operationen heißen %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Two links are named %1</source>
        <translation>Zwei Verknüpfungen heißen %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Two fields are named %1</source>
        <translation>Zwei Felder heißen %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid field type code %1</source>
        <translation>Ungültiger Feldtypcode %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid edit type %1</source>
        <translation>Ungültiger Editortyp %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Field without table %1</source>
        <translation>Feld ohne Tabelle: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The SQL template of operation &quot;%1&quot; holds %2, which the database would read as a parameter: values are @1, @2 and so on up to the operation&apos;s number of values, the field is @f</source>
        <translation>Die SQL-Vorlage der Operation &quot;%1&quot; enthält %2, was die Datenbank als Parameter läse: Werte sind @1, @2 und so weiter bis zur Zahl der Werte der Operation, das Feld ist @f</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The SQL template of operation &quot;%1&quot; on a number field, where it loses its quotes, holds %2, which the database would read as a parameter: values are @1, @2 and so on up to the operation&apos;s number of values, the field is @f</source>
        <translation>Die SQL-Vorlage der Operation &quot;%1&quot; wirkt auf einem Zahlenfeld, wo sie ihre Anführungszeichen verliert, und enthält %2, was die Datenbank als Parameter läse: Werte sind @1, @2 und so weiter bis zur Zahl der Werte der Operation, das Feld ist @f</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The SQL template of operation &quot;%1&quot; writes two values side by side (%2): the database would read them as one</source>
        <translation>Die SQL-Vorlage der Operation &quot;%1&quot; schreibt zwei Werte direkt nebeneinander (%2): die Datenbank läse sie als einen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The SQL template of operation &quot;%1&quot; on a number field, where it loses its quotes, writes two values side by side (%2): the database would read them as one</source>
        <translation>Die SQL-Vorlage der Operation &quot;%1&quot; wirkt auf einem Zahlenfeld, wo sie ihre Anführungszeichen verliert, und schreibt zwei Werte direkt nebeneinander (%2): die Datenbank läse sie als einen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The SQL template of operation &quot;%1&quot; writes a value right beside quoted text (%2): the database would read them as one</source>
        <translation>Die SQL-Vorlage der Operation &quot;%1&quot; schreibt einen Wert direkt neben Text in Anführungszeichen (%2): die Datenbank läse beide als einen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The SQL template of operation &quot;%1&quot; on a number field, where it loses its quotes, writes a value right beside quoted text (%2): the database would read them as one</source>
        <translation>Die SQL-Vorlage der Operation &quot;%1&quot; wirkt auf einem Zahlenfeld, wo sie ihre Anführungszeichen verliert, und schreibt einen Wert direkt neben Text in Anführungszeichen (%2): die Datenbank läse beide als einen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The SQL template of operation &quot;%1&quot; writes a value right against other text (%2): the database would read them as one</source>
        <translation>Die SQL-Vorlage der Operation &quot;%1&quot; schreibt einen Wert direkt an anderen Text (%2): die Datenbank läse beide als einen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The SQL template of operation &quot;%1&quot; on a number field, where it loses its quotes, writes a value right against other text (%2): the database would read them as one</source>
        <translation>Die SQL-Vorlage der Operation &quot;%1&quot; wirkt auf einem Zahlenfeld, wo sie ihre Anführungszeichen verliert, und schreibt einen Wert direkt an anderen Text (%2): die Datenbank läse beide als einen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>„%1“ ist keine gültige Gleitkommazahl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cannot open file &quot;%1&quot;</source>
        <translation>Datei „%1“ kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cannot create file &quot;%1&quot;</source>
        <translation>Datei „%1“ kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&apos;%1&apos; is not a valid date and time</source>
        <translation>„%1“ ist kein gültiges Datum mit Uhrzeit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is not a valid number</source>
        <translation>„%1“ ist keine gültige Zahl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is not a valid date</source>
        <translation>„%1“ ist kein gültiges Datum</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Field %1 belongs to no table</source>
        <translation>Feld %1 gehört zu keiner Tabelle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>There is no row to insert</source>
        <translation>Es gibt keine Zeile zum Einfügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The row to insert is still in a bracket</source>
        <translation>Die einzufügende Zeile steht noch in einer Klammer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The row to insert belongs to another query</source>
        <translation>Die einzufügende Zeile gehört zu einer anderen Abfrage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A bracket cannot be inserted into itself</source>
        <translation>Eine Klammer kann nicht in sich selbst eingefügt werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid formula of result field &quot;%1&quot;: %2</source>
        <translation>Ungültige Formel des Ergebnisfelds „%1“: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid name of result field &quot;%1&quot;</source>
        <translation>Ungültiger Name des Ergebnisfelds „%1“</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&quot;%1&quot; must be followed by a list in parentheses</source>
        <translation>Auf „%1“ muss eine Liste in Klammern folgen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>line breaks and control characters are not allowed</source>
        <translation>Zeilenumbrüche und Steuerzeichen sind nicht erlaubt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>comments are not allowed</source>
        <translation>Kommentare sind nicht erlaubt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>backslashes are not allowed</source>
        <translation>Backslashes sind nicht erlaubt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&quot;@&quot; must be followed by a field number from 1</source>
        <translation>Auf „@“ muss eine Feldnummer ab 1 folgen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>a quoted text is not closed</source>
        <translation>ein Text in Anführungszeichen ist nicht geschlossen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the qualified function name &quot;%1&quot; is not allowed</source>
        <translation>der qualifizierte Funktionsname „%1“ ist nicht erlaubt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the function &quot;%1&quot; is not allowed</source>
        <translation>die Funktion „%1“ ist nicht erlaubt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the quoted function name &quot;%1&quot; is not allowed</source>
        <translation>der Funktionsname „%1“ in Anführungszeichen ist nicht erlaubt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&quot;(&quot; right after an operand is not allowed</source>
        <translation>„(“ direkt nach einem Operanden ist nicht erlaubt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>parentheses are not balanced</source>
        <translation>die Klammern sind nicht ausgeglichen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&quot;*&quot; is not allowed as an operand</source>
        <translation>„*“ ist als Operand nicht erlaubt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&quot;,&quot; is not allowed outside parentheses</source>
        <translation>„,“ ist außerhalb von Klammern nicht erlaubt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&quot;%1&quot; is not allowed</source>
        <translation>„%1“ ist nicht erlaubt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the formula is empty</source>
        <translation>die Formel ist leer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The header row</source>
        <translation>Die Kopfzeile</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Row %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 refers to the field %2 that has no table</source>
        <translation>%1 verweist auf das Feld %2, das keine Tabelle hat</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 has the invalid link type %2</source>
        <translation>%1 hat den ungültigen Verknüpfungstyp %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 has no field</source>
        <translation>%1 hat kein Feld</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 refers to a missing field %2</source>
        <translation>%1 verweist auf ein fehlendes Feld %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 has no operation</source>
        <translation>%1 hat keine Operation</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 refers to a missing operation %2</source>
        <translation>%1 verweist auf eine fehlende Operation %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Main table must be set</source>
        <translation>Die Haupttabelle muss gesetzt sein</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DBStruct property must be specified</source>
        <translation>Die Eigenschaft DBStruct muss angegeben sein</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>property DbStruct must be specified</source>
        <translation>Die Eigenschaft DbStruct muss angegeben sein</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Result field &quot;%1&quot; is sorted but has no name</source>
        <translation>Ergebnisfeld „%1“ ist sortiert, hat aber keinen Namen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&quot;%1&quot; is not a query file</source>
        <translation>„%1“ ist keine Abfragedatei</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The text is not a query</source>
        <translation>Der Text ist keine Abfrage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid filter title</source>
        <translation>Ungültiger Filtertitel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rows are nested deeper than %1 levels in section %2</source>
        <translation>Zeilen sind tiefer als %1 Ebenen verschachtelt, im Abschnitt %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid link type %1 in section %2</source>
        <translation>Ungültiger Verknüpfungstyp %1 im Abschnitt %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The top row section [Row] must describe a bracket</source>
        <translation>Der oberste Zeilenabschnitt [Row] muss eine Klammer beschreiben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Link %1 has the unknown link type %2</source>
        <translation>Verknüpfung %1 hat den unbekannten Verknüpfungstyp %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Result table %1 has no link</source>
        <translation>Ergebnistabelle %1 hat keine Verknüpfung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Result field &quot;%1&quot; has no field for @%2</source>
        <translation>Ergebnisfeld „%1“ hat kein Feld für @%2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Result field &quot;%1&quot; refers to a missing field %2</source>
        <translation>Ergebnisfeld „%1“ verweist auf ein fehlendes Feld %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Can&apos;t add result table: no table</source>
        <translation>Ergebnistabelle kann nicht hinzugefügt werden: keine Tabelle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Can&apos;t add result table: wrong link</source>
        <translation>Ergebnistabelle kann nicht hinzugefügt werden: falsche Verknüpfung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid result field count %1</source>
        <translation>Ungültige Anzahl von Ergebnisfeldern %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is not a valid sorting order</source>
        <translation>„%1“ ist keine gültige Sortierung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The query names what the structure lacks: %1. It was made for another structure.</source>
        <translation>Die Abfrage nennt, was der Struktur fehlt: %1. Sie wurde für eine andere Struktur erstellt.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the main table %1</source>
        <translation>die Haupttabelle %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the field %1</source>
        <translation>das Feld %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the fields %1</source>
        <translation>die Felder %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the operation %1</source>
        <translation>die Operation %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the operations %1</source>
        <translation>die Operationen %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>An export is under way: wait for it or cancel it first</source>
        <translation>Ein Export läuft: auf ihn warten oder ihn zuerst abbrechen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 The open query uses it: what the query takes from it stays as names and fails to build until it is changed.</source>
        <translation>%1 Die geöffnete Abfrage verwendet sie: was die Abfrage aus ihr nimmt, bleibt als Name stehen und lässt sich nicht erstellen, bis es geändert wird.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The open query uses it: what the query takes from it stays as names and fails to build until it is changed.</source>
        <translation>Die geöffnete Abfrage verwendet sie: was die Abfrage aus ihr nimmt, bleibt als Name stehen und lässt sich nicht erstellen, bis es geändert wird.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Its %1 and %2 go with it.</source>
        <translation>Mit ihr werden %1 und %2 gelöscht.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Its %1 goes with it.</source>
        <translation>Mit ihr wird %1 gelöscht.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Its %1 go with it.</source>
        <translation>Mit ihr werden %1 gelöscht.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 field</source>
        <translation>%1 Feld</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 fields</source>
        <translation>%1 Felder</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 link</source>
        <translation>%1 Verknüpfung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 links</source>
        <translation>%1 Verknüpfungen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cannot open database %1: the Qt SQL driver %2 is not installed (Debian package %3)</source>
        <translation>Datenbank %1 kann nicht geöffnet werden: der Qt-SQL-Treiber %2 ist nicht installiert (Debian-Paket %3)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cannot open database %1: %2</source>
        <translation>Datenbank %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Table %1 not found in database %2</source>
        <translation>Tabelle %1 nicht in der Datenbank %2 gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Table %1 is ambiguous in database %2: %3</source>
        <translation>Tabelle %1 ist in der Datenbank %2 mehrdeutig: %3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Database %1 in %2 has no url= line</source>
        <translation>Datenbank %1 in %2 hat keine Zeile url=</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Database %1 in %2: %3</source>
        <translation>Datenbank %1 in %2: %3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Database %1 not found: define it in %2 or give a URL</source>
        <translation>Datenbank %1 nicht gefunden: in %2 festlegen oder eine URL angeben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Database URL %1 names no file</source>
        <translation>Datenbank-URL %1 nennt keine Datei</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Database URL %1 names no database: add /DBNAME after the host</source>
        <translation>Datenbank-URL %1 nennt keine Datenbank: /DBNAME nach dem Host anfügen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cannot read the database aliases file %1: %2</source>
        <translation>Die Datenbank-Aliasdatei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Field %1 not found in table %2</source>
        <translation>Feld %1 nicht in der Tabelle %2 gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The time limit of %1 seconds was reached: the statement was stopped</source>
        <translation>Das Zeitlimit von %1 Sekunden wurde erreicht: die Anweisung wurde angehalten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The time limit of %1 second was reached: the statement was stopped</source>
        <translation>Das Zeitlimit von %1 Sekunde wurde erreicht: die Anweisung wurde angehalten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The statement holds a NUL character</source>
        <translation>Die Anweisung enthält ein NUL-Zeichen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Executable comments (/*! */) are not allowed in a statement</source>
        <translation>Ausführbare Kommentare (/*! */) sind in einer Anweisung nicht erlaubt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Only one statement can be run: the text holds more than one</source>
        <translation>Nur eine Anweisung kann ausgeführt werden: der Text enthält mehrere</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The statement is empty</source>
        <translation>Die Anweisung ist leer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The statement was stopped</source>
        <translation>Die Anweisung wurde angehalten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The connection to the database was lost</source>
        <translation>Die Verbindung zur Datenbank ist abgebrochen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Only a SELECT statement can be run</source>
        <translation>Nur eine SELECT-Anweisung kann ausgeführt werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Only a SELECT statement can be run: the text holds a statement that writes</source>
        <translation>Nur eine SELECT-Anweisung kann ausgeführt werden: der Text enthält eine Anweisung, die schreibt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Only a SELECT statement that reads can be run: the text locks rows</source>
        <translation>Nur eine SELECT-Anweisung, die nur liest, kann ausgeführt werden: der Text sperrt Zeilen</translation>
    </message>
    <message>
        <location filename="../controls/missingnamestext.cpp" line="+26"/>
        <source>%1 and %2</source>
        <extracomment>The last two of a list of names: &quot;A, B and C&quot;.</extracomment>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1, %2</source>
        <extracomment>Names listed before the last: &quot;A, B&quot;.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 and %2 more</source>
        <extracomment>Names listed and how many more were left out: &quot;A, B and 3 more&quot;.</extracomment>
        <translation>%1 und %2 weitere</translation>
    </message>
</context>
<context>
    <name>tessera::OkCancelRow</name>
    <message>
        <location filename="../editor/okcancelrow_p.h" line="+14"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>tessera::QueryPanelWindow</name>
    <message>
        <location filename="../examples/querypanel/querypanelwindow.cpp" line="+30"/>
        <source>Build Query shows the statement here.</source>
        <translation>„Abfrage erstellen“ zeigt die Anweisung hier.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Out of date: the query changed after this statement was built. Build Query again.</source>
        <translation>Veraltet: die Abfrage hat sich geändert, nachdem diese Anweisung erstellt wurde. Abfrage erneut erstellen.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Click to choose the columns of the result</source>
        <translation>Klicken, um die Spalten des Ergebnisses zu wählen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Result fields:</source>
        <translation>&amp;Ergebnisfelder:</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Query</source>
        <translation>Abfrage</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Build Query</source>
        <translation>Abfrage &amp;erstellen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Open Structure...</source>
        <translation>Struktur ö&amp;ffnen...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Load Query...</source>
        <translation>Abfrage &amp;laden...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Save Query</source>
        <translation>Abfrage &amp;speichern</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Save Query &amp;As...</source>
        <translation>Abfrage speichern &amp;unter...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Active</source>
        <translation>&amp;Aktiv</translation>
    </message>
    <message>
        <location line="+82"/>
        <source>Open Structure</source>
        <translation>Struktur öffnen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Structures (*.dbs)</source>
        <translation>Strukturen (*.dbs)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Load Query</source>
        <translation>Abfrage laden</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+7"/>
        <source>Queries (*.qry)</source>
        <translation>Abfragen (*.qry)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Save Query</source>
        <translation>Abfrage speichern</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The query</source>
        <translation>Die Abfrage</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 has unsaved changes. Save them?</source>
        <translation>%1 hat ungespeicherte Änderungen. Speichern?</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Value:</source>
        <translation>Wert:</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>New query</source>
        <translation>Neue Abfrage</translation>
    </message>
</context>
<context>
    <name>tessera::TAboutBox</name>
    <message>
        <location filename="../demo/aboutbox.cpp" line="+136"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Written by</source>
        <translation>Geschrieben von</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The Tessera developers</source>
        <translation>Die Tessera-Entwickler</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Tessera Bench contributors</source>
        <translation>Mitwirkende an Tessera Bench</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Version %1.</source>
        <translation>Version %1.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>tessera::TDateDialog</name>
    <message>
        <location filename="../demo/datedialog.cpp" line="+20"/>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>tessera::TMainForm</name>
    <message>
        <location filename="../demo/mainform.cpp" line="+190"/>
        <source>The query panel is switched off: Build Query leaves its conditions out. Query &gt; Active switches it on.</source>
        <translation>Das Abfragefeld ist ausgeschaltet: „Abfrage erstellen“ lässt seine Bedingungen weg. Abfrage &gt; Aktiv schaltet es ein.</translation>
    </message>
    <message>
        <location line="+114"/>
        <source>Sto&amp;p</source>
        <translation>An&amp;halten</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Stop the statement, on the server too (Esc)</source>
        <translation>Die Anweisung anhalten, auch auf dem Server (Esc)</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&amp;Time Limit...</source>
        <translation>Zeit&amp;limit...</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Time Limit</source>
        <translation>Zeitlimit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stop a statement that runs longer than (seconds, 0 for no limit):</source>
        <translation>Eine Anweisung anhalten, die länger läuft als (Sekunden, 0 für kein Limit):</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Running: %1 s (Esc stops it)</source>
        <translation>Läuft: %1 s (Esc hält sie an)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stopped after %1 s</source>
        <translation>Nach %1 s angehalten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Failed after %1 s</source>
        <translation>Nach %1 s fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ran in %1 s</source>
        <translation>Lief %1 s</translation>
    </message>
    <message>
        <location line="+146"/>
        <source>SQL (out of date)</source>
        <translation>SQL (veraltet)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SQL (without conditions)</source>
        <translation>SQL (ohne Bedingungen)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SQL</source>
        <translation>SQL</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The query changed after this statement was built: build it again.</source>
        <translation>Die Abfrage hat sich geändert, nachdem diese Anweisung erstellt wurde: erneut erstellen.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>1 row</source>
        <translation>1 Zeile</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 rows</source>
        <translation>%1 Zeilen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 fetched so far, more follow: scroll down to fetch them</source>
        <translation>%1 bisher geholt, weitere folgen: nach unten blättern, um sie zu holen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Open Query</source>
        <translation>Abfrage öffnen</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+67"/>
        <source>Query files (*.qry)</source>
        <translation>Abfragedateien (*.qry)</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Save Query</source>
        <translation>Abfrage speichern</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+58"/>
        <source>Export result</source>
        <translation>Ergebnis exportieren</translation>
    </message>
    <message>
        <location line="-55"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>Exporting to %1: no rows written yet</source>
        <translation>Export nach %1: noch keine Zeilen geschrieben</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Exporting to %1: %2 of %3 rows written</source>
        <translation>Export nach %1: %2 von %3 Zeilen geschrieben</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Exporting to %1: %2 rows written</source>
        <translation>Export nach %1: %2 Zeilen geschrieben</translation>
    </message>
    <message>
        <location line="+186"/>
        <source>New query</source>
        <translation>Neue Abfrage</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The query</source>
        <translation>Die Abfrage</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 has unsaved changes. Save them?</source>
        <translation>%1 hat ungespeicherte Änderungen. Speichern?</translation>
    </message>
    <message>
        <location filename="../demo/mainformstructure.cpp" line="+69"/>
        <source>&amp;Open structure...</source>
        <translation>Struktur ö&amp;ffnen...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Recent s&amp;tructures</source>
        <translation>&amp;Zuletzt geöffnete Strukturen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;New structure from database...</source>
        <translation>Neue Struktur aus &amp;Datenbank...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Save structure &amp;as...</source>
        <translation>Struktur speichern &amp;unter...</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 refused the login:
%2

Password (used for this connection only, never stored):</source>
        <translation>%1 hat die Anmeldung abgelehnt:
%2

Passwort (nur für diese Verbindung, wird nie gespeichert):</translation>
    </message>
    <message>
        <location line="+28"/>
        <location line="+93"/>
        <source>Left out of the structure:
</source>
        <translation>Nicht in die Struktur aufgenommen:
</translation>
    </message>
    <message>
        <location line="-25"/>
        <source>Open Structure</source>
        <translation>Struktur öffnen</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+36"/>
        <source>Database structure (*.dbs)</source>
        <translation>Datenbankstruktur (*.dbs)</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Save Database Structure</source>
        <translation>Datenbankstruktur speichern</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The structure</source>
        <translation>Die Struktur</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 has edits that no structure file holds; they are lost unless saved. Save them?</source>
        <translation>%1 hat Änderungen, die keine Strukturdatei enthält; sie gehen verloren, wenn sie nicht gespeichert werden. Speichern?</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>&amp;%1 %2 on %3</source>
        <translation>&amp;%1 %2 auf %3</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>sample structure</source>
        <translation>Beispielstruktur</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>new structure</source>
        <translation>neue Struktur</translation>
    </message>
</context>
<context>
    <name>tessera::TOxQueryPanel</name>
    <message>
        <location filename="../controls/oxquerypanel.cpp" line="+59"/>
        <source>Choose records where @ of the following apply</source>
        <comment>header row; the link word (all, any, ...) stands at the @</comment>
        <translation>Datensätze wählen, auf die @ der folgenden Bedingungen zutreffen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>@ of the following apply</source>
        <comment>bracket row; the link word stands at the @</comment>
        <translation>@ der folgenden Bedingungen treffen zu</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>all</source>
        <comment>link word at the @ of a bracket row</comment>
        <translation>alle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>any</source>
        <comment>link word at the @ of a bracket row</comment>
        <translation>eine</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>none</source>
        <comment>link word at the @ of a bracket row</comment>
        <translation>keine</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>not all</source>
        <comment>link word at the @ of a bracket row</comment>
        <translation>nicht alle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add &amp;Bracket</source>
        <comment>row menu</comment>
        <translation>&amp;Klammer hinzufügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add &amp;Condition</source>
        <comment>row menu</comment>
        <translation>&amp;Bedingung hinzufügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Delete Current Row</source>
        <comment>row menu</comment>
        <translation>Aktuelle Zeile &amp;löschen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> &amp;Available fields</source>
        <comment>result fields editor: list of the structure&apos;s fields</comment>
        <translation> &amp;Verfügbare Felder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Result fields</source>
        <comment>result fields editor: column header of the result columns</comment>
        <translation>Ergebnisfelder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Create result field</source>
        <comment>result fields editor: button tool tip</comment>
        <translation>Ergebnisfeld anlegen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete result field</source>
        <comment>result fields editor: button tool tip</comment>
        <translation>Ergebnisfeld löschen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sorting type</source>
        <comment>result fields editor: button tool tip</comment>
        <translation>Sortierung</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not Sorted</source>
        <comment>sort order of a result field</comment>
        <translation>Unsortiert</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ascending</source>
        <comment>sort order of a result field</comment>
        <translation>Aufsteigend</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Descending</source>
        <comment>sort order of a result field</comment>
        <translation>Absteigend</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sorted</source>
        <comment>result fields editor: column header of the sort orders</comment>
        <translation>Sortiert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rename</source>
        <comment>result fields editor: menu command</comment>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete</source>
        <comment>result fields editor: menu command</comment>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>tessera::T_dlgDBStructEditor</name>
    <message>
        <location filename="../editor/dlgdbstructeditor.cpp" line="+238"/>
        <source>Structure Editor</source>
        <translation>Struktureditor</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>&amp;Load...</source>
        <translation>&amp;Laden...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Tables</source>
        <translation>Tabellen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Add Table</source>
        <translation>Tabelle hinzufügen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Delete Table</source>
        <translation>Tabelle löschen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Links from Foreign Keys...</source>
        <translation>Verknüpfungen aus Fremdschlüsseln...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Foreign keys...</source>
        <translation>&amp;Fremdschlüssel...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add links for the database&apos;s foreign keys</source>
        <translation>Verknüpfungen für die Fremdschlüssel der Datenbank hinzufügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add &amp;Table...</source>
        <translation>&amp;Tabelle hinzufügen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete Ta&amp;ble</source>
        <translation>Ta&amp;belle löschen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Quote table name</source>
        <translation>Tabellenname in Anführungszeichen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Default main</source>
        <translation>Standard-Haupttabelle</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Links</source>
        <translation>Verknüpfungen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Add Link</source>
        <translation>Verknüpfung hinzufügen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Edit Link</source>
        <translation>Verknüpfung bearbeiten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete Link</source>
        <translation>Verknüpfung löschen</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../editor/dlgdbstructeditor_fields.cpp" line="+109"/>
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Edit...</source>
        <translation>&amp;Bearbeiten...</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../editor/dlgdbstructeditor_fields.cpp" line="+1"/>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <location line="+15"/>
        <location filename="../editor/dlgdbstructeditor_fields.cpp" line="+60"/>
        <location filename="../editor/dlgdbstructeditor_operations.cpp" line="+81"/>
        <source>Display name</source>
        <translation>Anzeigename</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alias</source>
        <translation>Alias</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Pick a table to see its names and links.</source>
        <translation>Eine Tabelle wählen, um ihre Namen und Verknüpfungen zu sehen.</translation>
    </message>
    <message>
        <location line="+118"/>
        <source>Load Database Structure</source>
        <translation>Datenbankstruktur laden</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Database structure (*.dbs)</source>
        <translation>Datenbankstruktur (*.dbs)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Save Database structure</source>
        <translation>Datenbankstruktur speichern</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Database Structure (*.dbs)</source>
        <translation>Datenbankstruktur (*.dbs)</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>Tables list</source>
        <translation>Tabellenliste</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The structure has every table of the database.</source>
        <translation>Die Struktur hat bereits jede Tabelle der Datenbank.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Delete table?</source>
        <translation>Tabelle löschen?</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Delete Link?</source>
        <translation>Verknüpfung löschen?</translation>
    </message>
    <message>
        <location filename="../editor/dlgdbstructeditor_fields.cpp" line="-113"/>
        <source>Fields</source>
        <translation>Felder</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Add &amp;Field...</source>
        <translation>&amp;Feld hinzufügen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete F&amp;ield</source>
        <translation>Feld lösch&amp;en</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Add Field</source>
        <translation>Feld hinzufügen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Delete Field</source>
        <translation>Feld löschen</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+33"/>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <location line="-30"/>
        <location line="+32"/>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <location line="-14"/>
        <location filename="../editor/dlgdbstructeditor_operations.cpp" line="-43"/>
        <source>Operations</source>
        <translation>Operationen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Add Operator</source>
        <translation>Operator hinzufügen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete Operator</source>
        <translation>Operator löschen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Del &amp;All</source>
        <translation>&amp;Alle löschen</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Field Editor</source>
        <translation>Werteditor</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Edit</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Custom</source>
        <translation>Eigener</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Default value</source>
        <translation>Standardwert</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default caption</source>
        <translation>Standardbeschriftung</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Editor type</source>
        <translation>Editortyp</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Table name:</source>
        <translation>Tabellenname:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Field type:</source>
        <translation>Feldtyp:</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Pick a field to see its operations and value editor.</source>
        <translation>Ein Feld wählen, um seine Operationen und seinen Werteditor zu sehen.</translation>
    </message>
    <message>
        <location line="+158"/>
        <source>Fields list</source>
        <translation>Feldliste</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Delete field?</source>
        <translation>Feld löschen?</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Operators list</source>
        <translation>Operatorliste</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The field allows every operation that applies to its type already.</source>
        <translation>Das Feld erlaubt bereits jede Operation, die zu seinem Typ passt.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Delete operator?</source>
        <translation>Operator löschen?</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Delete all operators?</source>
        <translation>Alle Operatoren löschen?</translation>
    </message>
    <message>
        <location filename="../editor/dlgdbstructeditor_operations.cpp" line="+5"/>
        <source>Add &amp;Operation</source>
        <translation>&amp;Operation hinzufügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete O&amp;peration</source>
        <translation>O&amp;peration löschen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Add Operation</source>
        <translation>Operation hinzufügen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete Operation</source>
        <translation>Operation löschen</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Operator name</source>
        <translation>Operatorname</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>SQL expression</source>
        <translation>SQL-Ausdruck</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Values format</source>
        <translation>Werteformat</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply to types</source>
        <translation>Gilt für Typen</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Pick an operation to see its SQL and the types it applies to.</source>
        <translation>Eine Operation wählen, um ihr SQL und die Typen zu sehen, für die sie gilt.</translation>
    </message>
    <message>
        <location line="+114"/>
        <source>New operation</source>
        <translation>Neue Operation</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Delete operation?</source>
        <translation>Operation löschen?</translation>
    </message>
</context>
<context>
    <name>tessera::TdlgEditLink</name>
    <message>
        <location filename="../editor/dlgeditlink.cpp" line="+25"/>
        <source>Inner</source>
        <translation>Inner</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Outer Left</source>
        <translation>Outer Left</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Outer Right</source>
        <translation>Outer Right</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Outer Full</source>
        <translation>Outer Full</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Edit Link</source>
        <translation>Verknüpfung bearbeiten</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Join Type</source>
        <translation>Verbindungsart</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Table1</source>
        <translation>Tabelle1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Table2</source>
        <translation>Tabelle2</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Fields</source>
        <translation>Felder</translation>
    </message>
    <message>
        <location line="+118"/>
        <source>Choose both tables of the link</source>
        <translation>Beide Tabellen der Verknüpfung wählen</translation>
    </message>
</context>
<context>
    <name>tessera::TdlgFldedit</name>
    <message>
        <location filename="../controls/fldedit.cpp" line="+171"/>
        <source>Fields Editor</source>
        <translation>Ergebnisfeldeditor</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>Formula</source>
        <extracomment>Caption of the result field&apos;s formula, clicked to edit it.</extracomment>
        <translation>Formel</translation>
    </message>
    <message>
        <location line="+93"/>
        <source>as is</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <location line="+285"/>
        <source>A result field needs a caption</source>
        <translation>Ein Ergebnisfeld braucht eine Beschriftung</translation>
    </message>
</context>
<context>
    <name>tessera::TdlgListPnl</name>
    <message>
        <location filename="../editor/dlglistpnl.cpp" line="+45"/>
        <source>Tables list</source>
        <translation>Tabellenliste</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Tables</source>
        <translation>Tabellen</translation>
    </message>
</context>
<context>
    <name>tessera::ValuesGrid</name>
    <message>
        <location filename="../editor/valuesgridmodel.cpp" line="+17"/>
        <source>Items</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Values</source>
        <translation>Werte</translation>
    </message>
</context>
</TS>

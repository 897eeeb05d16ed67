<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>tessera::Gone</name>
    <message>
        <source>Old text</source>
        <translation>Alter Text</translation>
    </message>
</context>
</TS>

#pragma once
// The text template engine: texts written by users or settings with markers
// "<<group:expression>>" that are replaced by the value of a data-set field
// ("<<AnyWord:FIELD>>"), of a system value ("<<Sistema:DATA>>"), of a setting
// of the program's INI file ("<<Personalizacao:Section->Key>>") or of a
// function applied to other markers ("<<Funcoes:MONEY(<<Q:VALOR>>)>>").
// Markers nest; a marker is at most 257 characters long.
#include <string>

namespace db {
class TDataSet;
}

namespace quarv {

// The first complete marker of the text, delimiters included, with its
// first and last character positions (from 1). With none: an empty marker,
// start 0 and end -1.
void LocalizarMarcador(const std::string& Texto, int& Inicio, int& Fim, std::string& Marcador);

// The value of one marker on the data set's current record (the data set
// may be null). Conversion errors and unknown field names are raised.
std::string AvaliarMarcador(const std::string& Marcador, db::TDataSet* DataSet);

// The text with its markers replaced one at a time, first marker first;
// markers inside a value are replaced in later passes. A "<<" that opens no
// complete marker stays, with the rest of the text, as it is.
std::string SubstituirMarcadores(const std::string& Texto, db::TDataSet* DataSet);

}  // namespace quarv

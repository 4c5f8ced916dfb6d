#pragma once
// What the register data modules share to declare their fields and update
// statements and to read lists.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"

namespace db {
class TIBDataSet;
class TIBDatabase;
class TIBSQL;
}  // namespace db

namespace quarv {

class TDMCadastro;

// A persistent field of a register's data set.
db::TField* AdicionarCampo(db::TDataSet& DataSet, const std::string& Nome, db::TFieldType Tipo, int Tamanho,
                           const std::string& Rotulo, int Tag = 0, bool Obrigatorio = false);
// The same, read from the column Origem of the module's statement (what the
// searches and filters name).
db::TField* AdicionarCampoOrigem(db::TDataSet& DataSet, const std::string& Nome, db::TFieldType Tipo, int Tamanho,
                                 const std::string& Rotulo, const std::string& Origem, int Tag = 0,
                                 bool Obrigatorio = false);

// Fields of a data set from a compact list "NAME:type ..." (types: i
// integer, b bigint, d date, h time, t timestamp, n2 / n4 fixed point, f
// double, sN varchar(N), cN char(N), m text blob, x binary blob: bytes). A
// name starting with "="
// is read but never written (computed, or a side table's column). Returns
// the written columns, in order.
std::vector<std::string> AdicionarCamposLista(db::TDataSet& DataSet, const char* Lista);
// The columns joined by ", ", each after the prefix.
std::string JuntarColunas(const std::vector<std::string>& Colunas, const char* Prefixo = "");

// Sets a value the program computes into a field the user may not type in
// (a read-only field stays read-only).
void AtribuirCalculado(db::TField& Campo, const rtl::Variant& Valor);
// The same, with the module's own-change counter raised meanwhile, so its
// change hooks can tell the module's assignments from the user's.
void AtribuirCalculado(db::TField& Campo, const rtl::Variant& Valor, int& Interno);

// Insert, modify, delete and refresh statements of a table: every column
// written, the key columns as condition (the old key for modify and delete).
// Refresh: the given text, or the columns read back by the key.
void DefinirSQLAtualizacao(db::TIBDataSet& DataSet, const std::string& Tabela,
                           const std::vector<std::string>& Colunas, const std::vector<std::string>& Chaves,
                           const std::string& Refresh = std::string());

// The picture rows (IMAGEM: ID, IMAGEM) of a register's record: Vinculo
// selects their IDs for the parameter :CODIGO.
void DefinirImagens(db::TIBDataSet& DataSet, const std::string& Vinculo);

// "Contas contábeis": the search window over the accounts that have a
// classification, searching by classification; the code of the account
// chosen, 0 when none. Contas gets the search's fields on first use.
int SelecionarContaContabil(TDMCadastro& DM, db::TDataSet& Contas);

// The classification and description of the account (CONTAS) with the code;
// false when there is none.
bool ContaPorCodigo(int Codigo, rtl::Variant& Classificacao, rtl::Variant& Descricao,
                    db::TIBDatabase* BancoDados = nullptr);
// The account with exactly that classification (the lowest code when more
// than one has it): its code and description; false when there is none.
bool ContaPorClassificacao(const std::string& Classificacao, int& Codigo, rtl::Variant& Descricao,
                           db::TIBDatabase* BancoDados = nullptr);

// Runs a select on a transaction of its own (on the main connection when
// BancoDados is null): Parametros binds, Linha reads each row.
void ConsultarLinhas(const std::string& SQL, const std::function<void(db::TIBSQL&)>& Parametros,
                     const std::function<void(db::TIBSQL&)>& Linha, db::TIBDatabase* BancoDados = nullptr);

// A pick list: an empty entry, then one entry per row of the select (code
// and description, the code trimmed) in the format ("%s - %s").
rtl::TStringList ListaDeCodigos(const std::string& SQL, const char* Formato, db::TIBDatabase* BancoDados = nullptr,
                                const std::function<void(db::TIBSQL&)>& Parametros = {});

// The first column of the rows of a select that filters by one text:
// Filtro receives the text, Tem 1 when it is not empty (0 otherwise).
std::unique_ptr<rtl::TStringList> ListarFiltrando(const std::string& SQL, const std::string& Tem,
                                                  const std::string& Filtro, const std::string& Valor,
                                                  db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv

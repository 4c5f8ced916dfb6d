#pragma once
// The fixture month of the tax-file tests: January 2025 of the demonstration
// company (CNPJ 12.345.678/0001-95, Brasília DF), entered through the
// registers and documents of the program the way a user would: the people
// window's module for the participants, the products module, purchase
// entries, sales and the notes generated from them. The block writers read
// it from the database; include only from *_test.cpp files.
//
// What it holds:
// - the company's accountant (CPF 529.982.247-25, CRC DF-012345, Brasília);
// - participants: supplier 77.889.900/0001-66 in São Paulo SP (IE
//   110042490114), contributor client 33.445.566/0001-86 in Brasília DF (IE
//   0741234500168), contributor client 55.667.788/0001-86 in Goiânia GO (IE
//   109876547), consumer 123.456.789-09 in Brasília DF (no IE);
// - products 1001, 1002 and 1003 (unit UN), taxed at 20 % in DF and at the
//   interstate 12 % to GO, PIS and COFINS CST 01;
// - two purchase entries (CP) of the supplier's NF-e of 6 and 8 January, model
//   55 series 1 numbers 3101 and 3102, with their access keys and ICMS of
//   12 %, the second with two instalments; and one of 10 × 1001 on 20
//   December 2024 (number 3099), the stock of 31 December;
// - three sales: 10 January in cash to the DF client, 15 January on 30/60 to
//   the GO client, 20 January in cash to the consumer;
// - their notes: NF-e 1 and 2 (model 55 series 1) and NFC-e 1 (model 65
//   series 1), each authorised: situation 0, access key, protocol and its
//   date and time, as the issuing records them;
// - the ordinary ICMS assessments of January to April 2025 and the IPI
//   assessment of January, made with "Recalcular" and saved.
#include <string>
#include <vector>

#include "platform/db/IBDatabase.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TScriptedInteraction;
}

namespace quarv::teste {

struct TMesFiscal {
    rtl::TDateTime DataInicial = 0, DataFinal = 0;
    std::string CNPJ;                              // the company's, as stored
    int Fornecedor = 0, ClienteDF = 0, ClienteGO = 0, Consumidor = 0;
    std::vector<std::string> Produtos;             // 1001, 1002, 1003
    std::vector<int> Compras;                      // NUMPEDIDO: 3101, 3102, then December's 3099
    std::vector<int> Vendas;                       // NUMERO of the sales
    std::vector<int> Notas;                        // ID_NOTAFISCAL: NF-e 1, NF-e 2, NFC-e 1
    std::vector<int> Apuracoes;                    // APURACAO_ICMS.ID of January to April
};

// Runs a command and gives its output (stdout and stderr) and status.
std::string ExecutarComando(const std::string& Comando, int& Codigo);
// The SPED Fiscal file checker (tools/verificar_sped.py) on a file.
std::string VerificarSPED(const std::string& Arquivo, int& Codigo);
// The Sintegra file checker (tools/verificar_sintegra.py) on a file.
std::string VerificarSintegra(const std::string& Arquivo, int& Codigo);

// The schema database of the test program with the company's CNPJ and state
// registration set (no documents).
db::TIBDatabase& BaseEmpresaSPED();

// The month, entered into BaseEmpresaSPED() on the first call (the test's
// scripted dialogs answer the questions the entry asks), then the same.
const TMesFiscal& MesFiscal(ui::TScriptedInteraction& dialogos);
// The same month entered into another schema database (a branch's).
TMesFiscal EntrarMesFiscal(db::TIBDatabase& bd, ui::TScriptedInteraction& dialogos);

}  // namespace quarv::teste

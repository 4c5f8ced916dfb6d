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
// - the consumer documents, bills and transport of the month (their own
//   block below);
// - the ordinary ICMS assessments of January to April 2025, January's DIFAL
//   and FCP assessments for Goiás (each with its amount to pay as an
//   obligation), and the IPI assessment of January, made with "Recalcular"
//   and saved.
#include <string>
#include <vector>

#include "platform/db/IBDatabase.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TScriptedInteraction;
}

namespace db {
class TDataSet;
}

namespace quarv {
class TDMCupomFiscal;
class TDMReducaoZ;
}

namespace quarv::teste {

// The lines of a tax file ("|REG|...") of one register, in file order.
std::vector<std::string> LinhasDoRegistro(const std::string& Texto, const char* Registro);

struct TMesFiscal {
    rtl::TDateTime DataInicial = 0, DataFinal = 0;
    std::string CNPJ;                              // the company's, as stored
    int Fornecedor = 0, ClienteDF = 0, ClienteGO = 0, Consumidor = 0;
    std::vector<std::string> Produtos;             // 1001, 1002, 1003
    std::vector<int> Compras;                      // NUMPEDIDO: 3101, 3102, then December's 3099
    std::vector<int> Vendas;                       // NUMERO of the sales
    std::vector<int> Notas;                        // ID_NOTAFISCAL: NF-e 1, NF-e 2, NFC-e 1
    std::vector<int> Apuracoes;                    // APURACAO_ICMS.ID of January to April

    // The consumer documents, bills and transport of January:
    // - fiscal printer "CAIXA 1" (model ECF-IF) with the coupons of 25
    //   January (COO 101: 2 × 1002; COO 102: 1 × 1003) and that day's Z
    //   reduction (CRO 1, CRZ 1, COO 103), entered through the printers, coupons and Z
    //   reduction windows opened from the menu;
    // - paper consumer note (model 02, series 1, number 1) of a sale of
    //   1 × 1002 to the consumer on 22 January;
    // - NF-e 3 of an internet sale of 10 × 1002 on 27 January to a consumer in
    //   Goiânia GO (CPF 987.654.321-00, no IE): its DIFAL and FCP (2 %, the
    //   product's rule 3 in GO) to Goiás;
    // - the electricity bill (model 06, number 88001, of the power company
    //   44.556.677/0001-86 in Brasília) and a freight CT-e (model 57, number
    //   4501, of the supplier, with its key) booked as purchases;
    // - CT-e 1 (model 57 series 1, CFOP 6357, 250,00 at 12 %) the company
    //   issued on 28 January for the DF client's goods to the consumer in
    //   Goiás, who pays it (DIFAL at GO's 19 %), authorised.
    int ImpFiscal = 0;                             // IMPFISCAL_ID of "CAIXA 1"
    int ConsumidorGO = 0, Concessionaria = 0;
    int NotaModelo02 = 0, NotaDIFAL = 0;           // ID_NOTAFISCAL
    std::vector<int> Contas;                       // NUMPEDIDO: the electricity bill, the bought CT-e
    int CTeEmitido = 0;                            // CONHECIMENTO.ID
    std::vector<int> ApuracoesDIFAL;               // APURACAO_ICMS.ID of January's DIFAL and FCP for GO
};

// Runs a command and gives its output (stdout and stderr) and status.
std::string ExecutarComando(const std::string& Comando, int& Codigo);
// The SPED Fiscal file checker (tools/verificar_sped.py) on a file.
std::string VerificarSPED(const std::string& Arquivo, int& Codigo);
// The Sintegra file checker (tools/verificar_sintegra.py) on a file.
std::string VerificarSintegra(const std::string& Arquivo, int& Codigo);
// The EFD-Contribuições file checker (tools/verificar_efd_contribuicoes.py)
// on a file.
std::string VerificarEFD(const std::string& Arquivo, int& Codigo);

// The writer's rules of a file's contents against its checker: the file's
// lines (without CR LF) spoiled 40 times at random (a field's value changed to
// one of Valores, a line dropped or repeated; half the changes in the lines
// of Preferidas), each spoiled file written to Arquivo and expected refused
// by both or by neither. QUARV_SEMENTE gives another seed (a disagreement
// prints it); gives how many the checker refused.
int JulgarEstragosAoAcaso(const std::vector<std::string>& Linhas, const std::vector<size_t>& Preferidas,
                          const std::vector<std::string>& Valores, const std::string& Arquivo,
                          std::string (*Verificador)(const std::string& Arquivo, int& Codigo),
                          std::vector<std::string> (*Regras)(const std::vector<std::string>& Linhas));

// The schema database of the test program with the company's CNPJ and state
// registration set (no documents).
db::TIBDatabase& BaseEmpresaSPED();

// The month, entered into BaseEmpresaSPED() on the first call (the test's
// scripted dialogs answer the questions the entry asks), then the same.
const TMesFiscal& MesFiscal(ui::TScriptedInteraction& dialogos);
// The same month entered into another schema database (a branch's).
TMesFiscal EntrarMesFiscal(db::TIBDatabase& bd, ui::TScriptedInteraction& dialogos);
// The month of a new assessment (ICMS, IPI) typed as its window's order
// has it: the month, then the year. The other order passes through the
// typed year's default month, whose assessment may already be saved (the
// new record's month is the one before today's).
void MesDaApuracao(db::TDataSet& Apuracao, int Ano, int Mes);
// The ordinary ICMS assessment of a month, made with "Recalcular" and saved
// as the assessment window does; its ID.
int ApuracaoICMSDoMes(db::TIBDatabase& bd, int Ano, int Mes);
// The fixture month's accountant (CPF 529.982.247-25) as the company's, as
// the parameters window's accountant page enters it.
void ContabilistaDaEmpresa(db::TIBDatabase& bd);

// ---- Steps of the sales and their notes ----
// A product of the products module (section 1, taxed at 20 % in DF) with its
// unit, price and PIS and COFINS CST, and their rates in reais per unit for
// CST 03.
struct TProdutoVendaMes {
    const char* Codigo;
    const char* Descricao;
    const char* Unidade;
    const char* Venda;
    const char* CST;
    const char* AliquotaPIS;
    const char* AliquotaCOFINS;
};
void ProdutoDeVendaDoMes(db::TIBDatabase& bd, const TProdutoVendaMes& Produto, int Fornecedor);
// The freight modes the entry window offers for a note, in its list's order.
std::vector<std::string> ModalidadesFreteDaJanela(db::TIBDatabase& bd);
// A sale of the sales module to the client, in cash (prazo 1), of the items
// by product code and quantity (each at the product's price); its NUMERO.
struct TItemVendaMes {
    const char* Produto;
    double Quantidade;
    double PDesconto = 0;   // the item's discount, a percentage of its value
};
int VendaDoMes(db::TIBDatabase& bd, int Cliente, rtl::TDateTime Data, const std::vector<TItemVendaMes>& Itens);
// The note of the model generated from the sale as the sales window does,
// then authorised as the issuing records the authority's protocol; its ID.
int NotaAutorizadaDaVenda(db::TIBDatabase& bd, const std::string& Modelo, int Venda, int Numero, rtl::TDateTime Data);
// The notes a test makes of its sales (VendaDoMes, then NotaAutorizadaDaVenda,
// then put in the situation as the issuing leaves it), deleted with their
// items when the test ends.
struct TNotasDoTeste {
    db::TIBDatabase& bd;
    std::vector<int> Ids;
    int Nova(const std::string& Modelo, int Cliente, rtl::TDateTime Data, const std::vector<TItemVendaMes>& Itens,
             int Numero, int Situacao);
    ~TNotasDoTeste();
};

// A client's return of goods of a sale (its NUMERO): on Data the return
// entry ("DV", the company's own note) of the sale's first items, one each of
// Itens (product code and the quantity returned), saved in the purchase
// register, and the entry's NF-e ("Gerar Nota Fiscal", the kind "Entrada /
// Devolução") generated and authorised as the issuing records it; gives the
// note's ID_NOTAFISCAL (the entry's NUMPEDIDO in Entrada when asked).
int DevolucaoDeClienteEmitida(db::TIBDatabase& bd, int Cliente, int Venda, rtl::TDateTime Data,
                              const std::vector<TItemVendaMes>& Itens, int Numero, int* Entrada = nullptr);

// ---- Steps of the consumer documents, bills and transport ----
// The steps the month takes, for tests that enter such documents in a month
// of their own.

// A new printer of model ECF-IF (its register's first one: its first day, CRO
// and CRZ 1) in "Impressoras Fiscais", the day's coupons COO (2 × 1002) and
// COO + 1 (1 × 1003) in "Cupons Fiscais" and the day's Z reduction (COO + 2,
// its sale at T2000) in "Redução Z", each window opened from the main menu
// on the database; gives IMPFISCAL_ID.
int DiaDeCuponsPelasJanelas(db::TIBDatabase& bd, const std::string& Descricao, const std::string& Serie,
                            rtl::TDateTime Dia, int COO);
// A coupon of the printer: its number, day and items typed by product code
// and quantity (the product look-up fills the rest). Left in insertion.
struct TItemCupomMes {
    const char* Produto;
    double Quantidade;
};
void PreencherCupom(TDMCupomFiscal& dm, int ImpFiscal, int COO, rtl::TDateTime Data,
                    const std::vector<TItemCupomMes>& Itens);
// A Z reduction of the printer and day with its totalisers; the gross sale
// is their sum; the operation counter, the reduction's own COO and the grand
// total as its report gives them (left empty when 0). Left in insertion.
struct TTotalizadorMes {
    const char* Codigo;
    rtl::Currency Valor;
};
void PreencherReducaoZ(TDMReducaoZ& dm, int ImpFiscal, rtl::TDateTime Data, int CRZ,
                       const std::vector<TTotalizadorMes>& Totalizadores, int CRO = 0, int COO = 0,
                       rtl::Currency GrandeTotal = {});
// A bill or transport document of the model booked as a purchase of one item
// of the product, with its ICMS at the rate, its access key when it has one,
// its fiscal records recalculated and paid in cash at entry; gives NUMPEDIDO.
int NovaContaComprada(db::TIBDatabase& bd, int Fornecedor, const char* Modelo, const char* Produto, int Numero,
                      rtl::TDateTime Emissao, rtl::TDateTime Entrada, rtl::Currency Valor, double Aliquota, int CFOP,
                      const std::string& Chave = {});
// A purchase entry of the participant's NF-e (model 55 series 1, the key of
// its CNPJ and state) of one item at the CFOP with no ICMS of its own and
// the ICMS-ST the document gives, its fiscal records recalculated, paid in
// cash at entry; gives NUMPEDIDO. The product is registered first when new
// (the month's own products keep their cost and stock). ExcluirCompra removes an entry through the
// purchases module, as the window's "Excluir" does.
int NovaCompraComST(db::TIBDatabase& bd, ui::TScriptedInteraction& dialogos, int Fornecedor, int Numero,
                    rtl::TDateTime Data, const char* Produto, rtl::Currency Total, int CFOP, rtl::Currency BaseST,
                    rtl::Currency ST);
void ExcluirCompra(db::TIBDatabase& bd, int NumPedido);
// A CFOP the CFOP register lacks, with its nature.
void NovoCFOP(db::TIBDatabase& bd, int CFOP, const std::string& Natureza);
// A CT-e of the company's (model 57 series 1, CST 00) of the sender's goods
// to the recipient, who pays it, made in the transport-document register,
// then authorised with the key and protocol the issuing records; with the
// destination state's rate, its DIFAL on the whole value. Gives
// CONHECIMENTO.ID.
// The CT-e's kind and taker, when not the new record's (a normal CT-e the
// recipient takes): a complementary one (1) names the CT-e it complements.
struct TTipoCTe {
    int Tomador = 3;
    int Finalidade = 0;
    std::string Complementado;
};
int NovoCTeEmitido(db::TIBDatabase& bd, int Remetente, int Destinatario, rtl::TDateTime Emissao,
                   rtl::Currency Valor, double Aliquota, int CFOP, double AliquotaDestino = 0,
                   const TTipoCTe& Tipo = {});

}  // namespace quarv::teste

#pragma once
// Paper fiscal notes (models 01, 02 and 3A) printed in text mode on
// pre-printed forms, each value where a layout (TModeloNF) puts it; or,
// when the layout file is named ".fr3", each note through a report template
// of ours (ImpressaoNotaFiscalData.h).
#include <string>
#include <vector>

#include "business/invoices/windows/ModeloNotaFiscal.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TPaginaTexto;

struct TItemNotaPapel {
    std::string Codigo, Descricao, ClassFiscal, CST, Unidade;
    double Quantidade = 0;
    rtl::Currency ValorUnitario, ValorTotal, ValorDesconto, ICMSBase;
    double ICMS = 0, IPI = 0, ISS = 0;
    int CFOP = 0;
};

struct TParcelaNotaPapel {
    int Numero = 0;
    rtl::TDateTime Vencimento = 0;
    rtl::Currency Valor;
};

struct TTextoNotaPapel {
    int Tipo = 0;   // 0 additional data, 1 message
    std::string Texto;
};

// One note as the printout reads it.
struct TNotaPapel {
    int Id = 0, Numero = 0;
    std::string Modelo, Serie, Tipo, NaturezaOperacao;
    rtl::TDateTime DataEmissao = 0, DataSaida = 0, HoraSaida = 0;
    std::string Nome, CPFCNPJ, Endereco, Bairro, Cidade, UF, CEP, IE, Telefone;
    rtl::Currency BaseCalcICMS, ValorICMS, BaseCalcICMSSubst, ValorICMSSubst, ValorDesconto, ValorTotalProdutos,
        ValorTotalServicos, ValorFrete, ValorSeguro, DespesasAcessorias, ValorTotalIPI, ValorTotalNota;
    int FretePorConta = 0;
    std::string NomeTransportador, Placa, UFPlaca, Placa2, UFPlaca2, Placa3, UFPlaca3, CPFCNPJTransportador,
        EnderecoTransportador, CidadeTransportador, UFTransportador, IETransportador;
    double QuantVolumes = 0;
    std::string EspecieVolumes, MarcaVolumes, NumeroVolumes;
    double PesoBruto = 0, PesoLiquido = 0;
    std::string DadosAdicionais, Mensagem;
    std::vector<TItemNotaPapel> Itens, Servicos;
    std::vector<TTextoNotaPapel> Textos;
    std::vector<TParcelaNotaPapel> Parcelas;
};

// The text page a layout asks for: its lines and columns, its base pitch,
// 8 lines an inch.
TPaginaTexto PaginaNotaPapel(const TModeloNF& Layout);
// Puts one note on the page from its current (last) page on: a note with more
// items than its bands goes on over new pages. HoraImpressao is the time
// printed at HoraSaida.
void MontarNotaPapel(TPaginaTexto& Pagina, const TNotaPapel& Nota, const TModeloNF& Layout,
                     rtl::TDateTime HoraImpressao);

// The notes a print selects: IdNotaFiscal, NumeroInicial and NumeroFinal
// restrict when above 0, the model and the series when not empty; the
// electronic models never. Each note with its items, services, texts and
// instalments, its carrier the note's own (the row of TIPO_ENVIO 1).
std::vector<TNotaPapel> LerNotasPapel(int IdNotaFiscal, const std::string& Modelo, const std::string& Serie,
                                      int NumeroInicial, int NumeroFinal, db::TIBDatabase* BancoDados = nullptr);

// The product and service items of a note (parameter ID_NOTAFISCAL), by ITEM,
// with their tax burden in money (VALOR_TRIBUTOS): the template's data sets.
std::string SQLItensNotaPapel();
std::string SQLServicosNotaPapel();

// Prints (or previews) the selected notes with a layout; a layout whose file
// name ends in ".fr3" is a report template, each note its own run.
void ImprimirNotasFiscais(int IdNotaFiscal, const std::string& Modelo, const std::string& Serie, int NumeroInicial,
                          int NumeroFinal, const TModeloNF& Layout, bool Visualizar);
// With the layout of a file; refused, naming it, when it is missing,
// unreadable or empty.
void ImprimirNotaFiscalModelo(int IdNotaFiscal, const std::string& Modelo, const std::string& Serie,
                              int NumeroInicial, int NumeroFinal, const std::string& ArquivoLayout, bool Visualizar);
// With built-in layout IndiceModelo + 1 (0 to 3), first written as
// "Layouts/ModeloInterno00N.lnf" in the program's folder of the user's data
// folder (a template for the user's own layout; never under the name of a
// layout delivered with the programs, which it would hide).
void ImprimirNotaFiscalLayout(int IdNotaFiscal, const std::string& Modelo, const std::string& Serie,
                              int NumeroInicial, int NumeroFinal, int IndiceModelo, bool Visualizar);
// Where the built-in layouts are written: "Layouts" in the program's folder of
// the user's data folder, made when missing.
std::string PastaLayoutsNF();
// A layout file of that name: the user's (PastaLayoutsNF) when there, else the
// one delivered with the programs ("Layouts" in the program folder, read
// only) when there, else the user's. A user's file that holds a built-in
// layout as a print of the built-in forms wrote it under that name (earlier
// versions did) yields to the delivered one.
std::string ArquivoLayoutNF(const std::string& Nome);

}  // namespace quarv

#pragma once
// The exports to outside programs and to the accountant, grouped as the
// export screen calls them: each takes the main connection (unused: the
// queries run on the main connection in a transaction of their own) and the
// destination folder first.
//
// - ExportarDominio: the settled payables of purchases and the receipts of
//   invoices of a period as a Domínio accounting import file
//   ("DOMINIO_LC_" + CNPJ + "_" + period + ".txt"): record 0000, then 5100 +
//   5110 per payment and 5200 + 5210 per receipt, accounts and history texts
//   from the Domínio settings. Any error leaves no file.
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
class TDataSet;
class TField;
}  // namespace db

namespace quarv {

// What the fiscal documents export takes: the person of "Destinatário /
// Remetente" (0 every one) and the boxes of the screen.
struct TOpcoesExportarDFe {
    int Destinatario = 0;
    bool NFe = true, NFCe = true, CTe = true, MDFe = true, NFSe = true, DFeDestinados = true, Eventos = true;
    bool PDF = false, Email = false;
};

// The value in cents without separator, zeros on the left up to Largura
// (12,50 with 7 gives "0001250").
std::string FormatarNumeroSemSeparador(int Largura, rtl::Currency Valor);
// Ten digits give "0" + area + "-" + number; eight digits take the given
// area code ("0" + DDD + "-" + number); anything else keeps its digits.
std::string FormatarTelefoneYamaha(const std::string& Telefone, const std::string& DDD);

// The field's text; empty for a null.
std::string TextoDoCampo(const db::TField* Campo);

class TDMExportar {
public:
    // The fiscal documents of a period, in sub-folders by kind, optionally
    // with their PDFs, zipped and mailed to the accountant.
    static void ExportarDFe(db::TIBDatabase* Database, const std::string& Pasta, rtl::TDateTime DataInicial,
                            rtl::TDateTime DataFinal, const TOpcoesExportarDFe& Opcoes);
    // The ECF program's clients, sections and products.
    static void ExportarSistemaECF(db::TIBDatabase* Database, const std::string& Pasta);
    // The scale programs' products (and their sections).
    static void ExportarTSC(db::TIBDatabase* Database, const std::string& Pasta, const std::vector<int>& Secoes);
    static void ExportarMGV5(db::TIBDatabase* Database, const std::string& Pasta, const std::vector<int>& Secoes);
    // The vehicles invoiced in a period, for the Yamaha program.
    static void ExportarYamaha(db::TIBDatabase* Database, const std::string& Pasta, rtl::TDateTime DataInicial,
                               rtl::TDateTime DataFinal);
    // Clients, suppliers, products and the stock inventory as SCI files.
    static void ExportarSCI(db::TIBDatabase* Database, const std::string& Pasta, rtl::TDateTime DataInventario,
                            bool Clientes, bool Fornecedores, bool Produtos, int SelecaoProdutos, bool Inventario,
                            const std::string& ContaContabil);
    // The inventory file of the SPED inventory items (CODIGO, ESTOQUE, TOTAL,
    // CST, BASECALC_ICMS, ALIQUOTA or VALOR_ICMS, CONTA_INVENTARIO) into
    // Pasta; the error lines of the items that failed.
    static std::vector<std::string> ExportarInventarioSCI(db::TDataSet& Itens, const std::string& Pasta,
                                                          rtl::TDateTime DataInventario,
                                                          const std::string& ContaContabil);

    static void ExportarDominio(db::TIBDatabase* Database, const std::string& Pasta, rtl::TDateTime DataInicial,
                                rtl::TDateTime DataFinal);

    // The writing step, for a folder that exists; gives the file's name.
    static std::string GerarArquivoDominio(const std::string& Pasta, rtl::TDateTime DataInicial,
                                           rtl::TDateTime DataFinal);
    // The template of setting "exportar.dominio.reg_<Registro>.historico"
    // ("[HISTORICO]" by default) with each "[COLUMN]" replaced by that column
    // of the row ("*" for a name that is no column).
    static std::string MontarHistoricoDominio(const std::string& Registro, const db::TDataSet& Linha);
    // The replacement itself, on a given template.
    static std::string SubstituirMarcadores(const std::string& Modelo, const db::TDataSet& Linha);
    // The file name of a period, in Pasta.
    static std::string NomeArquivoDominio(const std::string& Pasta, const std::string& CNPJCPF,
                                          rtl::TDateTime DataInicial, rtl::TDateTime DataFinal);
};

}  // namespace quarv

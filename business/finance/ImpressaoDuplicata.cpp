/*
 * Prints bills for titles or for whole sales, as 80-column text, on a pre-printed form, or through
 * the templates of the report store. ImprimirDuplicata is the centre: it picks one of two
 * selections, which return the same column names, reads the rows into TLinhaDuplicata and hands
 * them to desenharDuplicata or preencherFormulario, which write to one page object printed at the
 * end. The graphic path instead runs the selection again as a data set. The rest reads and saves
 * the user's choices and registers the printing for callers that reach it through
 * ImpressoesReceber.
 */
#include "business/finance/ImpressaoDuplicata.h"

#include <algorithm>
#include <vector>

#include "business/finance/ModelosImpressao.h"
#include "business/finance/ReceberDados.h"
#include "business/finance/TextoImpresso.h"
#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "framework/Interfaces.h"
#include "framework/PaginaTexto.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "common/UnitDados.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using rtl::Currency;

namespace {

// The columns common to both selections: the debtor, the address and the city.
constexpr const char* ColunasSacado =
    ", PE.NOME_RAZAOSOCIAL, EN.ENDERECO, EN.BAIRRO, PE.TELEFONE, CI.CIDADE, CI.UF, EN.CEP, PE.TIPO_PESSOA,"
    " PE.CPF_CNPJ, PE.RG_IE\n";

// Lists titles. A filter value of 0 switches its condition off, and temNUMDOC does the same for
// the document number; with the three off, the titles come without restriction. The left joins
// keep titles that have no sale, fiscal note or address, and the sale's address is taken before
// the person's.
std::string selecaoPorDocumento() {
    // The open amount, kept as one text because DEVIDO and the daily interest on it have to use
    // the same sum. A title of 100 with fine 2, interest 1 and 40 received, the rest 0, gives 63.
    const std::string devido =
        "RC.VALOR + RC.VALOR_MULTA + RC.JUROS - RC.DESCONTO - RC.VALORREC + RC.TAXA_COBRANCA + RC.VALOR_COMISSAO - "
        "RC.VALOR_RENEGOCIADO";
    // Dividing by 3000 turns TAXAJUROS into interest per day: 100 at a rate of 3 gives 0,10, and
    // 60 still due gives 0,06. MULTADEV is 0 once the title has a VALOR_MULTA, since that fine is
    // already inside DEVIDO. In LISTA_NOTAFISCAL the title's own note comes before those of the
    // sale, so a number can occur twice and the list can end in a comma. The coalesce calls are
    // needed because joining text to a null gives null.
    return "select RC.DATAEMISSAO, RC.VALORFATURA, RC.NUMFATURA, RC.NUMPARCELA, RC.VALOR\n"
           ", " + devido + " as DEVIDO\n"
           ", cast(RC.VALOR * RC.TAXAJUROS / 3000 as DM_TAXA_JUROS) as MORADREAL\n"
           ", cast((" + devido + ") * RC.TAXAJUROS / 3000 as DM_TAXA_JUROS) as MORADDEV\n"
           ", (RC.VALOR * RC.TAXAMULTA / 100) AS MULTAREAL\n"
           ", (RC.VALOR * RC.TAXAMULTA / 100 * IIF(RC.VALOR_MULTA > 0, 0, 1)) AS MULTADEV\n"
           ", RC.NUMDOC, RC.DATAVENCTO, RC.CLIENTE\n" +
           std::string(ColunasSacado) +
           ", PZ.QTPARC, VD.FUNCIONARIO VENDEDOR\n"
           ", coalesce(NF.NUMERO || ',', '')\n"
           "    || coalesce((select cast(LIST(N.NUMERO) as varchar(100)) from VENDAS_NOTASFISCAIS VN inner join "
           "NOTASFISCAIS N on (N.ID_NOTAFISCAL = VN.ID_NOTAFISCAL) WherE VN.NUMERO = VD.NUMERO and N.SITUACAO in "
           "(0,4)), '')\n"
           "    as LISTA_NOTAFISCAL\n"
           ", VD.CUPOM_FISCAL, RC.PROMOCIONAL, PE.EMAIL\n"
           "from RECEBER RC\n"
           "inner join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
           "left join VENDAS VD on (VD.NUMERO = RC.NUMFATURA)\n"
           "left join ENDERECOS EN on (EN.ID = coalesce(VD.ENDERECO, PE.ENDERECO))\n"
           "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
           "left join PRAZOS PZ on (PZ.CODIGO = VD.PRAZO)\n"
           "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = RC.ID_NOTAFISCAL)\n"
           "where (:NUMERO = 0 or NUMFATURA = :NUMERO)\n"
           "and (:RENEGOCIACAO = 0 or RENEGOCIACAO_NUMERO = :RENEGOCIACAO)\n"
           "and (:temNUMDOC = 0 or NUMDOC = :NUMDOC)\n"
           "order by RC.NUMDOC";
}

// Takes the place of the other selection when a sale is billed as a whole, so it has to return the
// same column names, with constants for what has no counterpart: 0 for invoice, fine and interest,
// 1 for the number of instalments. NUMERO 0 lifts the restriction. DEVIDO is summed over the
// titles whose NUMFATURA is the sale number, and the sale's date also fills the due date, which
// desenharDuplicata leaves blank for these rows.
std::string selecaoPorVenda() {
    return "select VD.DATA DATAEMISSAO, 0 VALORFATURA, 0 NUMFATURA, 0 NUMPARCELA, VD.TOTALGERAL VALOR\n"
           ", (select cast(sum(RC.VALOR + RC.VALOR_MULTA + RC.JUROS - RC.DESCONTO - RC.VALORREC + RC.TAXA_COBRANCA "
           "+ RC.VALOR_COMISSAO - RC.VALOR_RENEGOCIADO) as DM_VALOR) from RECEBER RC where RC.NUMFATURA = "
           "VD.NUMERO) DEVIDO\n"
           ", 0 MORADREAL, 0 MORADDEV, 0 MULTAREAL, 0 MULTADEV\n"
           ", CAST(VD.NUMERO AS VARCHAR(11)) NUMDOC, VD.DATA DATAVENCTO, VD.CLIENTE\n" +
           std::string(ColunasSacado) +
           ", 1 QTPARC, VD.FUNCIONARIO VENDEDOR\n"
           ", (select cast(LIST(N.NUMERO) as varchar(100)) from VENDAS_NOTASFISCAIS VN inner join NOTASFISCAIS N on "
           "(N.ID_NOTAFISCAL = VN.ID_NOTAFISCAL) WherE VN.NUMERO = VD.NUMERO and N.SITUACAO in (0,4)) "
           "LISTA_NOTAFISCAL\n"
           ", VD.CUPOM_FISCAL, CAST(0 AS NUMERIC(15,2)) PROMOCIONAL, PE.EMAIL\n"
           "from VENDAS VD\n"
           "left join CLIENTES CL on (CL.CODIGO = VD.CLIENTE)\n"
           "left join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\n"
           "left join ENDERECOS EN on (EN.ID = VD.ENDERECO)\n"
           "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
           "where (VD.NUMERO = :NUMERO or :NUMERO = 0)\n"
           "order by VD.NUMERO";
}

// One bill as the selection gives it.
struct TLinhaDuplicata {
    // 0 stands for a date that is null in the row.
    rtl::TDateTime Emissao = 0, Vencimento = 0;
    // The names ending in Real go with Valor, those ending in Devida with Devido;
    // ImprimirDuplicata chooses one set for the whole run, and the two must not be mixed on a
    // bill.
    Currency ValorFatura, Valor, Devido, MoraReal, MoraDevida, MultaReal, MultaDevida, Promocional;
    int NumFatura = 0, QtdParcelas = 0, Cliente = 0, Vendedor = 0, CupomFiscal = 0;
    std::string NumDoc, Nome, Endereco, Bairro, Telefone, Cidade, UF, CEP, CPFCNPJ, RGIE, ListaNotas, Email;
};


// ConsultarLinhas takes one function that sets the parameters and one that reads a row. The rows
// are copied into plain values, so the drawing methods do not depend on the query.
std::vector<TLinhaDuplicata> selecionar(bool PorDocumento, int Venda, const std::string& NumDoc, int Renegociacao,
                                        db::TIBDatabase* bd) {
    std::vector<TLinhaDuplicata> linhas;
    ConsultarLinhas(
        PorDocumento ? selecaoPorDocumento() : selecaoPorVenda(),
        [&](db::TIBSQL& q) {
            q.ParamByName("NUMERO")->SetAsInteger(Venda);
            // The sale selection has NUMERO as its single parameter, so the others must not be
            // looked up there.
            if (!PorDocumento) return;
            q.ParamByName("RENEGOCIACAO")->SetAsInteger(Renegociacao);
            // An empty document number means no filter. The statement learns this from a separate
            // flag, since NUMDOC is a text and has no 0 to compare with.
            q.ParamByName("temNUMDOC")->SetAsInteger(NumDoc.empty() ? 0 : 1);
            q.ParamByName("NUMDOC")->SetAsString(NumDoc);
        },
        [&](db::TIBSQL& q) {
            TLinhaDuplicata l;
            auto texto = [&](const char* c) { return q.FieldByName(c)->AsString(); };
            // A null reads as 0. This happens for a title without a sale, which brings no
            // salesperson, coupon or payment term through the left joins.
            auto inteiro = [&](const char* c) { return q.FieldByName(c)->IsNull() ? 0 : q.FieldByName(c)->AsInteger(); };
            auto data = [&](const char* c) {
                return q.FieldByName(c)->IsNull() ? rtl::TDateTime(0) : q.FieldByName(c)->AsDateTime();
            };
            l.Emissao = data("DATAEMISSAO");
            l.Vencimento = data("DATAVENCTO");
            l.ValorFatura = MoedaDoCampo(q, "VALORFATURA");
            l.Valor = MoedaDoCampo(q, "VALOR");
            l.Devido = MoedaDoCampo(q, "DEVIDO");
            l.MoraReal = MoedaDoCampo(q, "MORADREAL");
            l.MoraDevida = MoedaDoCampo(q, "MORADDEV");
            l.MultaReal = MoedaDoCampo(q, "MULTAREAL");
            l.MultaDevida = MoedaDoCampo(q, "MULTADEV");
            l.Promocional = MoedaDoCampo(q, "PROMOCIONAL");
            l.NumFatura = inteiro("NUMFATURA");
            l.QtdParcelas = inteiro("QTPARC");
            l.Cliente = inteiro("CLIENTE");
            l.Vendedor = inteiro("VENDEDOR");
            l.CupomFiscal = inteiro("CUPOM_FISCAL");
            l.NumDoc = texto("NUMDOC");
            l.Nome = texto("NOME_RAZAOSOCIAL");
            l.Endereco = texto("ENDERECO");
            l.Bairro = texto("BAIRRO");
            l.Telefone = texto("TELEFONE");
            l.Cidade = texto("CIDADE");
            l.UF = texto("UF");
            l.CEP = texto("CEP");
            l.CPFCNPJ = texto("CPF_CNPJ");
            l.RGIE = texto("RG_IE");
            l.ListaNotas = texto("LISTA_NOTAFISCAL");
            l.Email = texto("EMAIL");
            linhas.push_back(std::move(l));
        },
        bd);
    return linhas;
}

// Filled with blanks on the right to n characters, or cut.
std::string pad(const std::string& x, int n) {
    // Cutting matters as much as filling: a longer text would push the right border of the frame
    // out of line. ABC padded to 5 gets two blanks, and to 2 it becomes AB.
    const int t = rtl::Length(x);
    return t >= n ? rtl::Copy(x, 1, n) : x + std::string(static_cast<size_t>(n - t), ' ');
}
// Filled with blanks on the left.
std::string rpad(const std::string& x, int n) {
    // A text that is too long keeps its beginning, as in pad, and loses its right end.
    const int t = rtl::Length(x);
    return t >= n ? rtl::Copy(x, 1, n) : std::string(static_cast<size_t>(n - t), ' ') + x;
}

// Like pad, with a filler of the caller's choice; the amount in words is closed with asterisks
// this way.
std::string preencher(const std::string& x, int n, char com) {
    const int t = rtl::Length(x);
    return t >= n ? rtl::Copy(x, 1, n) : x + std::string(static_cast<size_t>(n - t), com);
}


// The right column's notes: the fiscal notes of the sale ("NF " and each
// number once, seven digits), else the coupon, else a blank to fill in.
std::string observacoes(const TLinhaDuplicata& l) {
    std::string lista = rtl::Trim(l.ListaNotas);
    if (!lista.empty()) {
        std::string texto = "NF ";
        std::vector<std::string> vistos;
        // The selection can repeat a number or leave an empty last piece, so "12,12" and "12,"
        // both come out as "NF 0000012", which fills exactly one ten-character slice of the right
        // column.
        for (const std::string& n : rtl::SplitString(lista, ",")) {
            const std::string numero = rtl::Trim(n);
            if (numero.empty()) continue;
            bool repetido = false;
            for (const std::string& v : vistos) repetido = repetido || v == numero;
            if (repetido) continue;
            vistos.push_back(numero);
            int valor = 0;
            // A piece that does not read as a number is kept as it came, without the seven digits.
            texto += rtl::TryStrToInt(numero, valor) ? rtl::Format("%7.7d", {valor}) : numero;
        }
        return texto;
    }
    // A null coupon was read as 0 and ends here too.
    if (l.CupomFiscal <= 0) return "NF:_______";
    return "CF " + rtl::Format("%6.6d", {l.CupomFiscal}) + " ";
}

// Adds to the company data what depends on the bill: its title and the label of the company's
// document number.
struct TEmpresaDuplicata : TEmpresaImpressa {
    std::string Titulo;
    bool DocumentoCPF = false;
};

TEmpresaDuplicata empresa(db::TIBDatabase* bd) {
    TEmpresaDuplicata e;
    // Assigns the base part alone, so the two fields added here keep their defaults until the
    // lines below set them.
    static_cast<TEmpresaImpressa&>(e) = EmpresaImpressa(bd);
    // RamoComercial is a single character, made a string for UpperCase, so "s" and "S" alike give
    // the service title. The title is used twice, in the heading and in the debtor's declaration.
    e.Titulo = rtl::UpperCase(std::string(1, e.RamoComercial)) == "S" ? "DUPLICATA DE PRESTAÇÃO DE SERVIÇOS"
                                                                     : "DUPLICATA DE VENDA MERCANTIL";
    int digitos = 0;
    for (char c : e.Documento) digitos += c >= '0' && c <= '9';
    e.DocumentoCPF = digitos > 0 && digitos <= 11;
    return e;
}

// The whole bill in 80 columns, from line 1 of the page.
void desenharDuplicata(TPaginaTexto& pg, const TLinhaDuplicata& l, const TEmpresaDuplicata& e, bool PorDocumento,
                       Currency valor, Currency multa, Currency moraDia) {
    // Counts the lines as they are written, so a line added or left out moves the ones after it.
    // With a company document the frame takes 24 lines up to the declaration and 4 after it, which
    // leaves 5 for the declaration on the page of 33.
    int linha = 0;
    auto escrever = [&](const std::string& t) { pg.Escrever(++linha, 1, t); };
    const std::string obs = observacoes(l);
    // The notes run down the right column in slices of ten: part 0 is characters 1 to 10, part 4
    // is 41 to 50. Slices past the end of the text come out blank, so the border stays in place.
    auto nota = [&](int parte) { return pad(rtl::Copy(obs, parte * 10 + 1, 10), 10); };
    escrever("+---------------------------------------+--------------------------------------+");
    escrever("| " + pad(e.Nome, 37) + " | " + pad(e.Titulo, 36) + " |");
    escrever("| " + pad(e.RazaoSocial, 37) + " | " + pad("", 36) + " |");
    // A company without a document number gets no empty line here; the bill is then one line
    // shorter.
    if (!e.Documento.empty())
        escrever("|                                       | " + pad((e.DocumentoCPF ? "CPF: " : "CNPJ: ") + e.Documento, 36) +
                 " |");
    escrever("| " + pad(JuntarPreenchidos({e.Endereco, e.Bairro}, ", "), 37) + " | " + pad("IE: " + e.InscricaoEstadual, 36) + " |");
    // The 20 and 16 columns make up the 36 of the right half, so a change to one width has to be
    // taken from the other.
    escrever("| " + pad(JuntarPreenchidos({e.CEP, e.Cidade, e.UF}, " - "), 37) + " | " + pad("EMISSAO: " + DataImpressa(l.Emissao), 20) +
             rpad("VENDEDOR: " + rtl::FormatFloat("#00000", l.Vendedor), 16) + " |");
    escrever("+--------------------------+------------+------------+--------------+----------+");
    escrever("|      F A T U R A         |   D U P L I C A T A     |  VENCIMENTO  |" + nota(0) + "|");
    escrever("| VALOR R$      NUMERO  TP | VALOR R$     NUMERO     |              |" + nota(1) + "|");
    // The two forms take the same 24 characters, 13 + 1 + 7 + 1 + 2. A bill for a whole sale shows
    // blanks here instead of the constant zeros of its selection.
    const std::string fatura = PorDocumento ? pad(rtl::FormatFloat("##,###,##0.00", l.ValorFatura.ToDouble()), 13) +
                                                  " " + rtl::FormatFloat("0000000", l.NumFatura) + " " +
                                                  rtl::FormatFloat("00", l.QtdParcelas)
                                            : std::string(13, ' ') + " " + std::string(7, ' ') + " " + "  ";
    // The due date is blank for a sale, as its selection merely repeats the date of issue there.
    escrever("| " + fatura + " | " + pad(rtl::FormatFloat("#,###,##0.00", valor.ToDouble()), 12) + " " +
             pad(l.NumDoc, 11) + "|  " + pad(PorDocumento ? DataImpressa(l.Vencimento) : std::string(), 10) + "  |" + nota(2) +
             "|");
    escrever("+-----------+--------------+-------------------------+--------------+" + nota(3) + "|");
    // Written over the frame from column 15 (what passes column 80 is cut).
    auto sobre = [](const std::string& base, const std::string& t) {
        // Copy counts from 1: the first 14 characters of the frame stay, the text goes in, and the
        // frame resumes where the text ends. A text of 53 characters ends at column 67, just
        // inside the inner border at 69.
        return rtl::Copy(rtl::Copy(base, 1, 14) + t + rtl::Copy(base, 15 + rtl::Length(t), 80), 1, 80);
    };
    // With no promotional value the wording is printed with blanks for the percentage and the
    // date.
    escrever(sobre("|           | " + std::string(53, ' ') + " |" + nota(4) + "|",
                   l.Promocional > Currency() ? "Desconto de: R$ " +
                                                    rtl::FormatFloat(",0.00", l.Promocional.ToDouble()) +
                                                    " até o vencimento. "
                                              : std::string("Desconto de:    % até:")));
    // The conditions stay inside the frame with both values whole: the
    // heading goes first, then the longer wording, when they do not fit.
    const std::string valorMulta = rtl::FormatFloat(",0.00", multa.ToDouble());
    const std::string valorJuros = rtl::FormatFloat("###,##0.00", moraDia.ToDouble());
    // This wording takes 41 characters besides the values, so within the 53 of the frame the two
    // values may have 12 together. A fine of 1.234,56 with 12,34 a day makes 54, one too many, and
    // the short wording brings it down to 39.
    std::string condicoes = "Multa por atraso: R$ " + valorMulta + "; Juros por dia: R$ " + valorJuros;
    if (rtl::Length("Condições Especiais: " + condicoes) <= 53) condicoes = "Condições Especiais: " + condicoes;
    else if (rtl::Length(condicoes) > 53) condicoes = "Multa: R$ " + valorMulta + "; Juros/dia: R$ " + valorJuros;
    escrever(sobre("|           | " + std::string(53, ' ') + " |          |", condicoes));
    escrever("|           +-------------------------------------------------------+----------+");
    // 51 + 1 + 12 make the 64 columns inside the frame. The name is cut at 51 so that the customer
    // code keeps its place at the right.
    escrever("|           | " + pad("Sacado:   " + l.Nome, 51) + " " +
             rpad("Cód.: " + rtl::FormatFloat("#00000", l.Cliente), 12) + " |");
    escrever("|           | " + pad("Endereço: " + l.Endereco, 64) + " |");
    // The inner widths line up the second column on this line and the next; the outer pad holds
    // the line at 64.
    escrever("|           | " + pad(pad("Bairro:   " + l.Bairro, 34) + pad("Telefone: " + l.Telefone, 30), 64) + " |");
    escrever("|           | " + pad(pad("Cidade:   " + l.Cidade, 34) + pad("CEP: " + l.CEP, 18) + pad("UF: " + l.UF, 6), 64) +
             " |");
    escrever("|           | " + pad("Praça de Pagamento: " + e.Cidade + "/" + e.UF, 64) + " |");
    // Told by the written length, punctuation included: 11.222.333/0001-81 has 18 characters,
    // 111.444.777-35 has 14. An empty number falls on the CPF side, and the label of the second
    // document follows the same choice.
    const bool cnpj = rtl::Length(l.CPFCNPJ) == 18;
    escrever("|           | " +
             pad(pad((cnpj ? "CNPJ:     " : "CPF:      ") + l.CPFCNPJ, 34) + pad((cnpj ? "INSC.EST.: " : "RG: ") + l.RGIE, 30),
                 64) +
             " |");
    escrever("|           +-----------+------------------------------------------------------+");
    const std::vector<std::string> extenso = QuebrarEmLinhas(ValorPorExtenso(valor.ToDouble()), 52);
    const std::string primeiro = extenso.empty() ? std::string() : extenso[0];
    const std::string segundo = extenso.size() > 1 ? extenso[1] : std::string();
    // Asterisks fill what the words leave over. When the amount goes on below, the first line is
    // filled with blanks instead; when it does not, the second line is 52 asterisks.
    escrever("|           | Valor por | " + preencher(primeiro, 52, extenso.size() > 1 ? ' ' : '*') + " |");
    escrever("|           |  Extenso  | " + preencher(segundo, 52, '*') + " |");
    escrever("|           +-----------+------------------------------------------------------+");
    // The length of the declaration depends on the title and the company's name, so its number of
    // lines varies and the signature block moves with it.
    for (const std::string& s :
         QuebrarEmLinhas("Reconheço(emos) a exatidão desta " + e.Titulo + " na importância acima que pagarei(emos) a " +
                     e.RazaoSocial + " ou a sua ordem na praça e vencimento acima indicadas.",
                 64))
        escrever("|           | " + pad(s, 64) + " |");
    escrever("|           |                                                                  |");
    // The acceptance date comes from DiaLojaPadrao and not from the dates of the bill.
    escrever("|           | Data Aceite: " + DataImpressa(DiaLojaPadrao()) + "      _________________________________   |");
    escrever("|           |                                     Assinatura do Sacado         |");
    escrever("+-----------+------------------------------------------------------------------+");
}

// The values on the pre-printed form where the layout puts them.
void preencherFormulario(TPaginaTexto& pg, const TLinhaDuplicata& l, const TModeloDuplicata& m, Currency valor,
                         Currency moraDia) {
    using M = TModeloDuplicata;
    // Indexed by the same enum as m.Itens, so a value and its place in the layout share one index.
    // An item added to the enum without a value here would print as blanks.
    std::array<std::string, M::QtdItens> v;
    v[M::Emissao] = DataImpressa(l.Emissao);
    v[M::Fatura] = rtl::FormatFloat("0000000", l.NumFatura);
    v[M::ValorFatura] = rtl::FormatFloat(",0.00", l.ValorFatura.ToDouble());
    v[M::Documento] = l.NumDoc;
    v[M::ValorDocumento] = rtl::FormatFloat(",0.00", valor.ToDouble());
    v[M::Vencimento] = DataImpressa(l.Vencimento);
    // With no daily interest the field stays blank. The mask drops trailing zeros, so 0.50 prints
    // with one decimal.
    v[M::TaxaPermanencia] = moraDia.IsZero() ? std::string() : rtl::FormatFloat(",0.##", moraDia.ToDouble());
    v[M::Sacado] = l.Nome;
    v[M::Endereco] = l.Endereco + " " + l.Bairro;
    v[M::Telefone] = l.Telefone;
    v[M::Cidade] = l.Cidade;
    v[M::UF] = l.UF;
    v[M::CPFCNPJ] = l.CPFCNPJ;
    v[M::InscricaoEstadual] = l.RGIE;
    // The amount in words broken at the widths of its two fields.
    const std::string extenso = ValorPorExtenso(valor.ToDouble());
    // The width comes from the layout and can be 0; the breaking then works with 1, while
    // preencher below still uses the real width and yields an empty text.
    const int largura1 = m.Itens[M::ValorExtenso1].Tamanho;
    const std::vector<std::string> partes = QuebrarEmLinhas(extenso, largura1 > 0 ? largura1 : 1);
    std::string resto;
    // The pieces after the first were broken at the first field's width, so they are joined again
    // and then filled or cut to the width of the second field.
    for (size_t i = 1; i < partes.size(); ++i) resto += (resto.empty() ? "" : " ") + partes[i];
    v[M::ValorExtenso1] = preencher(partes.empty() ? std::string() : rtl::Trim(partes[0]), largura1, '*');
    v[M::ValorExtenso2] = preencher(rtl::Trim(resto), m.Itens[M::ValorExtenso2].Tamanho, '*');
    for (size_t i = 0; i < v.size(); ++i) {
        const TItemModelo& c = m.Itens[i];
        // X is the line and Y the column, counted from 1, as Escrever takes them. A field marked
        // absent or without a position is left off the form.
        if (c.Inexistente || c.X < 1 || c.Y < 1) continue;
        // The value is filled or cut to the field's width, so a long name cannot run into the next
        // field. Alignment 1 sets it to the right; a width of 0 leaves nothing to write.
        const std::string texto = c.Alinhamento == 1 ? rpad(v[i], c.Tamanho) : pad(v[i], c.Tamanho);
        if (!texto.empty()) pg.Escrever(c.X, c.Y, texto);
    }
}

// The graphic forms: the report-store templates "Duplicata1" (the bill
// drawn whole) and "Duplicata2" (a pre-printed form), the rows handed in as
// the data set "DUPLICATAS" of the same selection, never as statement text.
void imprimirGrafico(int TipoImpressao, bool PorDocumento, int Venda, const std::string& NumDoc, int Renegociacao,
                     int TipoValor, bool Visualizar, const std::string& Email, db::TIBDatabase* BancoDados) {
    // Runs the selection a second time, with the same filter values as selecionar, because the
    // report needs a data set and not the copied rows. The parameters have to be set before Abrir.
    TConsultaRelatorio dados(BancoDados, PorDocumento ? selecaoPorDocumento() : selecaoPorVenda());
    db::TIBQuery& consulta = dados.Consulta;
    consulta.ParamByName("NUMERO")->SetAsInteger(Venda);
    if (PorDocumento) {
        consulta.ParamByName("RENEGOCIACAO")->SetAsInteger(Renegociacao);
        consulta.ParamByName("temNUMDOC")->SetAsInteger(NumDoc.empty() ? 0 : 1);
        consulta.ParamByName("NUMDOC")->SetAsString(NumDoc);
    }
    dados.Abrir();
    TParametroArray p;
    // The filters go to the template as report parameters too. TIPO_VALOR is passed on because the
    // data set carries the principal and the due values side by side and this path does not choose
    // between them.
    AdicionarParametro(p, "NUMERO", rtl::Variant(Venda));
    AdicionarParametro(p, "RENEGOCIACAO", rtl::Variant(Renegociacao));
    AdicionarParametro(p, "NUMDOC", rtl::Variant(NumDoc));
    AdicionarParametro(p, "temNUMDOC", rtl::Variant(NumDoc.empty() ? 0 : 1));
    AdicionarParametro(p, "TIPO_VALOR", rtl::Variant(TipoValor));
    TDBDataSetArray conjuntos;
    AdicionarDataSet(conjuntos, "DUPLICATAS", &consulta);
    // The report reads its rows from consulta, so the query is closed and the transaction
    // committed after it has run, not before.
    DMRelatorio().ExecutarComDataSets(TipoImpressao == idGrafico ? "Duplicata1" : "Duplicata2", p, conjuntos,
                                      Visualizar, 1, false, Email);
    consulta.Close();
    dados.Transacao.Commit();
}

}  // namespace

// Checks the type, loads the layout, selects the rows and then takes the graphic or the text path.
// An empty selection ends the call, with a message if AvisarVazio asks for one, so no blank form
// comes out. By document, Venda, NumDoc and Renegociacao limit the selection together; by sale,
// Venda alone does.
void ImprimirDuplicata(int TipoImpressao, bool PorDocumento, int Venda, bool AvisarVazio, const std::string& Layout,
                       bool Visualizar, int TipoValor, const std::string& NumDoc, int Renegociacao,
                       db::TIBDatabase* BancoDados) {
    // This test, and the one against idGrafico further down, rely on the order of the type
    // numbers: the text types lie below idGrafico, the graphic ones start with it.
    if (TipoImpressao < idMatricial || TipoImpressao > idPreImpressoGrafico)
        throw rtl::Exception(rtl::Format("Tipo de impressão da duplicata inválido: %d", {TipoImpressao}));
    TModeloDuplicata modelo;
    modelo.Carregar(Layout);
    // The graphic path needs these rows too, to learn whether there is anything to print and to
    // take the e-mail address from the first one.
    const std::vector<TLinhaDuplicata> linhas = selecionar(PorDocumento, Venda, NumDoc, Renegociacao, BancoDados);
    if (linhas.empty()) {
        if (AvisarVazio) ui::MessageDlg("Nenhum registro selecionado", ui::mtError, ui::mbOK);
        return;
    }
    if (TipoImpressao >= idGrafico) {
        imprimirGrafico(TipoImpressao, PorDocumento, Venda, NumDoc, Renegociacao, TipoValor, Visualizar,
                        linhas.front().Email, BancoDados);
        return;
    }
    const TEmpresaDuplicata e = empresa(BancoDados);
    // Half a page a bill, or as far down as the form's lowest field.
    int linhasPagina = 33;
    if (TipoImpressao == idPreImpressoMatricial)
        for (const TItemModelo& c : modelo.Itens)
            if (!c.Inexistente) linhasPagina = std::max(linhasPagina, c.X);
    TPaginaTexto pagina(linhasPagina, 80);
    bool primeira = true;
    for (const TLinhaDuplicata& l : linhas) {
        // The break comes before a bill and not after it, so the run does not end with an empty
        // page.
        if (!primeira) pagina.NovaPagina();
        primeira = false;
        // Amount, fine and daily interest switch together. For a title of 100 at a rate of 3 with
        // 40 received and no charges, the principal prints 100 with 0,10 a day, the amount due 60
        // with 0,06.
        const bool devido = TipoValor == tvValorDevido;
        const Currency valor = devido ? l.Devido : l.Valor;
        const Currency multa = devido ? l.MultaDevida : l.MultaReal;
        const Currency mora = devido ? l.MoraDevida : l.MoraReal;
        // The pre-printed form is not given the fine, as its layout items hold the daily interest
        // alone.
        if (TipoImpressao == idMatricial) desenharDuplicata(pagina, l, e, PorDocumento, valor, multa, mora);
        else preencherFormulario(pagina, l, modelo, valor, mora);
    }
    // The bills are gathered in one page object and printed together, after the last one is drawn.
    ImprimirPaginaTexto(pagina, "Duplicata", Visualizar);
}

// A key is looked up in the user's file, then in the common one, and the default comes last, so a
// common value holds until the user saves a choice.
TConfigDuplicata LerConfigDuplicata() {
    const TIniComum comum;
    const rtl::TIniFile usuario(ArquivoIniUsuario());
    auto inteiro = [&](const char* chave, int padrao) {
        return usuario.ReadInteger("Duplicata", chave, comum.ReadInteger("Duplicata", chave, padrao));
    };
    TConfigDuplicata c;
    // 0 means one bill for a whole sale; another value, or none saved, means bills by title.
    c.PorDocumento = inteiro("TipoDuplicata", 1) != 0;
    c.TipoImpressao = inteiro("TipoImpressao", idMatricial);
    c.Layout = usuario.ReadString("Duplicata", "Layout", comum.ReadString("Duplicata", "Layout", ""));
    return c;
}

// Writes to the user's file alone, so the common values stay as they are for other users. Section
// and keys have to match those LerConfigDuplicata reads.
void GravarConfigDuplicata(const TConfigDuplicata& Config) {
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteInteger("Duplicata", "TipoDuplicata", Config.PorDocumento ? 1 : 0);
    ini.WriteInteger("Duplicata", "TipoImpressao", Config.TipoImpressao);
    ini.WriteString("Duplicata", "Layout", Config.Layout);
    // Puts out what the writes above may still hold in memory.
    ini.UpdateFile();
}

// The base class goes first and FImprimir is looked at after it; when it is false, nothing is
// printed. The settings are read at the call, so a changed choice applies to the next print. An
// empty selection passes in silence, and the bill shows the principal, not the amount due.
void TDuplicata::Imprimir(int Numero, bool Visualizar) {
    TDocumento::Imprimir(Numero, Visualizar);
    if (!FImprimir) return;
    const TConfigDuplicata c = LerConfigDuplicata();
    ImprimirDuplicata(c.TipoImpressao, c.PorDocumento, Numero, false, c.Layout, Visualizar, tvValorPrincipal, "", 0);
}

// Takes the folder from ArquivoModeloPadrao, puts a fixed file name in it and returns the full
// path, so the caller can show or open the layout just saved.
std::string GravarModeloPadraoDuplicata() {
    const std::string arquivo =
        rtl::ExtractFilePath(ArquivoModeloPadrao(0, ".ldp")) + "ModeloPadrao.ldp";
    TModeloDuplicata::Padrao().Salvar(arquivo);
    return arquivo;
}

// Starts from the set already registered and replaces two entries, so printing registered for
// other documents is kept; beginning with an empty set would drop it.
void RegistrarImpressaoDuplicata() {
    TImpressoesReceber i = ImpressoesReceber();
    // Sale and renegotiation are 0, so the document number alone selects the title. The user is
    // told when it finds nothing.
    i.Duplicata = [](int Tipo, const std::string& Layout, const std::string& NumDoc) {
        ImprimirDuplicata(Tipo, true, 0, true, Layout, true, tvValorPrincipal, NumDoc, 0);
    };
    // The renegotiation number is the one filter and can bring several titles, one bill for a
    // title. The query runs on the database handed in, and an empty result stays silent.
    i.DuplicatasRenegociacao = [](int Tipo, const std::string& Layout, int Renegociacao, db::TIBDatabase* bd) {
        ImprimirDuplicata(Tipo, true, 0, false, Layout, true, tvValorPrincipal, "", Renegociacao, bd);
    };
    RegistrarImpressoesReceber(std::move(i));
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv

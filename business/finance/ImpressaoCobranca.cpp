/*
 * Prints collection notes, either as a text listing built here or through report templates for the
 * letter and the receipt. ImprimirCobranca builds one statement for both and chooses by
 * TipoRelatorio. For the listing the rows are read into memory, split into runs of equal note
 * number and handed to TListagemCobranca, which splits them again by client; both splits rely on
 * the order of the statement. TValoresItem gives the amount due to the listing and to the function
 * offered to the templates. The rest masks CPF and CNPJ numbers and keeps the user's print choices
 * in INI files.
 */
#include "business/finance/ImpressaoCobranca.h"

#include <algorithm>
#include <array>

#include "business/finance/TextoImpresso.h"
#include "common/EncargosReceber.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/IniComum.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/PaginaTexto.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using rtl::Currency;

namespace {

constexpr const char* SecaoCobranca = "Cobrança";

// The five amounts of an item: the title's own plus what the note adds.
constexpr const char* ValoresCombinados =
    ", (RC.VALOR_MULTA + ICB.MULTA) VALOR_MULTA\n"
    ", (RC.JUROS + ICB.JUROS) JUROS\n"
    ", (RC.DESCONTO + ICB.DESCONTO) DESCONTO\n"
    ", (RC.TAXA_COBRANCA + ICB.TAXA_COBRANCA) TAXA_COBRANCA\n"
    ", (RC.VALOR_COMISSAO + ICB.VALOR_COMISSAO) VALOR_COMISSAO\n";

// NUMERO and COBRADOR of 0 and null dates take everything. The collector is a left join, so a note
// without one still prints, while the client's address and city must exist.
std::string selecaoCobranca(bool MostrarQuitadas, int Ordenacao) {
    std::string sql =
        "select CB.NUMERO, CB.DATA, CB.DATACOB, FU.NOME_RAZAOSOCIAL NOMECOBRADOR, RC.CLIENTE, PE.NOME_RAZAOSOCIAL\n"
        ", PE.APELIDO_FANTASIA, PE.CPF_CNPJ, EN.ENDERECO, EN.BAIRRO, CI.CIDADE, CI.UF, EN.CEP, RC.DATAEMISSAO\n"
        ", RC.SITUACAO, RC.DATA_SITUACAO, RC.DATAVENCTO, RC.ULTREC, RC.HISTORICO, RC.VALOR, RC.PROMOCIONAL\n"
        ", RC.CARENCIA\n" +
        std::string(ValoresCombinados) +
        ", ICB.NUMDOC, RC.VALORREC, RC.VALOR_RENEGOCIADO, RC.VALOR_DEVIDO\n"
        ", ICB.MULTA MULTA_COB, ICB.JUROS JUROS_COB, ICB.TAXA_COBRANCA TAXA_COBRANCA_COB\n"
        ", ICB.VALOR_COMISSAO VALOR_COMISSAO_COB, ICB.DESCONTO DESCONTO_COB\n"
        ", CB.OBSERVACOES, PE.CONTATO, PE.TELEFONE\n"
        ", (select max(ULTREC) from RECEBER RC2 Where RC2.CLIENTE = RC.CLIENTE) MAX_ULTREC\n"
        "from COBRANCA CB\n"
        "inner join ITCOBRANCA ICB on (ICB.NUMERO = CB.NUMERO)\n"
        "inner join RECEBER RC on (ICB.NUMDOC = RC.NUMDOC)\n"
        "inner join PESSOAS PE on (PE.CODIGO  = RC.CLIENTE)\n"
        "left join PESSOAS FU on (FU.CODIGO = CB.COBRADOR)\n"
        "inner join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
        "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
        "where (:NUMERO = 0 or CB.NUMERO = :NUMERO)\n"
        "and CB.DATA between coalesce(:DATA_INICIAL, CB.DATA) and coalesce(:DATA_FINAL, CB.DATA)\n"
        "and (:COBRADOR = 0 or CB.COBRADOR = :COBRADOR)";
    if (!MostrarQuitadas) sql += "\nand (RC.SITUACAO <> 1)";
    // Every order starts with CB.NUMERO and names RC.CLIENTE before the due date, because the
    // listing cuts notes and clients at a change of value. Two clients with the same name would
    // otherwise mix their titles and appear as several blocks.
    static const char* const ordens[] = {
        " order by CB.NUMERO, PE.NOME_RAZAOSOCIAL, RC.CLIENTE, RC.DATAVENCTO",
        " order by CB.NUMERO, PE.APELIDO_FANTASIA, PE.NOME_RAZAOSOCIAL, RC.CLIENTE, RC.DATAVENCTO",
        " order by CB.NUMERO, RC.CLIENTE, RC.DATAVENCTO",
        " order by CB.NUMERO, EN.CEP, CI.UF, CI.CIDADE, EN.LOGRADOURO, EN.NUMERO, PE.NOME_RAZAOSOCIAL, RC.CLIENTE, "
        "RC.DATAVENCTO"};
    // An order outside 0 to 3, such as 7, falls back to the first one instead of reading past the
    // array.
    return sql + "\n" + ordens[Ordenacao >= 0 && Ordenacao <= 3 ? Ordenacao : 0];
}

// The final date comes before the initial one in this list; both have the same type, so swapped
// arguments would compile unnoticed.
void parametrosCobranca(db::TIBSQL& q, int Numero, int Cobrador, rtl::TDateTime DataFinal,
                        rtl::TDateTime DataInicial) {
    q.ParamByName("NUMERO")->SetAsInteger(Numero);
    q.ParamByName("COBRADOR")->SetAsInteger(Cobrador);
    if (DataInicial > 0) q.ParamByName("DATA_INICIAL")->SetAsDate(DataInicial);
    else q.ParamByName("DATA_INICIAL")->Clear();
    if (DataFinal > 0) q.ParamByName("DATA_FINAL")->SetAsDate(DataFinal);
    else q.ParamByName("DATA_FINAL")->Clear();
}

// The amounts of an item read from either statement.
struct TValoresItem {
    int Carencia = 0, Situacao = 0;
    rtl::TDateTime DataCob = 0, Vencimento = 0;
    Currency Valor, Promocional, Multa, Juros, Desconto, TaxaCobranca, Comissao, ValorRec, Renegociado;

    // Needs a statement that names its amounts as ValoresCombinados does. VALOR_MULTA, for
    // example, is then the title's fine plus the note's, so the note's part must not be added
    // again.
    void Ler(db::TIBSQL& q) {
        Carencia = q.FieldByName("CARENCIA")->IsNull() ? 0 : q.FieldByName("CARENCIA")->AsInteger();
        Situacao = q.FieldByName("SITUACAO")->IsNull() ? 0 : q.FieldByName("SITUACAO")->AsInteger();
        DataCob = DataDoCampo(q, "DATACOB");
        Vencimento = DataDoCampo(q, "DATAVENCTO");
        Valor = MoedaDoCampo(q, "VALOR");
        Promocional = MoedaDoCampo(q, "PROMOCIONAL");
        Multa = MoedaDoCampo(q, "VALOR_MULTA");
        Juros = MoedaDoCampo(q, "JUROS");
        Desconto = MoedaDoCampo(q, "DESCONTO");
        TaxaCobranca = MoedaDoCampo(q, "TAXA_COBRANCA");
        Comissao = MoedaDoCampo(q, "VALOR_COMISSAO");
        ValorRec = MoedaDoCampo(q, "VALORREC");
        Renegociado = MoedaDoCampo(q, "VALOR_RENEGOCIADO");
    }
    // The promotional discount holds until the due date plus the grace days.
    bool ComPromocional() const { return DataCob <= Vencimento + Carencia; }
    // Passes the note's charge date, not today's. Promocional goes in whole, with the grace days
    // and both dates beside it, and a commission that is not charged to the client goes in as
    // zero.
    Currency Devido(bool CobrarComissao) const {
        return CalcularSaldoAtualizado(Carencia, Situacao == 1, Valor, Multa, Juros, Desconto, Promocional,
                                       TaxaCobranca, CobrarComissao ? Comissao : Currency(), ValorRec, Renegociado,
                                       Vencimento, DataCob);
    }
};

// ---------------------------------------------------------------- listing

struct TItemListagem {
    int Numero = 0, Cliente = 0;
    rtl::TDateTime Data = 0, Emissao = 0;
    std::string Cobrador, Nome, Apelido, CPFCNPJ, Endereco, Bairro, CEP, Observacoes, Contato, Telefone, NumDoc,
        Historico;
    rtl::TDateTime UltimoRecebimento = 0;
    TValoresItem V;
};

// The eight amount columns of a line and of the totals.
using TColunas = std::array<Currency, 8>;

// With a due date on the 10th and 3 grace days, a charge date up to the 13th shows the promotional
// discount and the 14th shows zero. Commission has no column of its own: a fee of 5.00 and a
// commission of 2.00 appear as 7.00 when the client is charged for it, else as 5.00.
TColunas colunasItem(const TItemListagem& i, bool CobrarComissao) {
    const TValoresItem& v = i.V;
    return {v.Valor,
            v.Multa,
            v.Juros,
            v.Desconto,
            v.ComPromocional() ? v.Promocional : Currency(),
            v.TaxaCobranca + (CobrarComissao ? v.Comissao : Currency()),
            v.ValorRec,
            v.Devido(CobrarComissao)};
}

// Renders the amounts 82 characters wide: 11, five times 10, 11 and 10. With the 54 characters
// that Nota puts before them a title line is 136 long, the length of the dashed rules, so the
// widths here, in Nota and in the column heading must change together.
std::string textoColunas(const TColunas& c) {
    auto campo = [](const char* mascara, Currency v, int largura, int total) {
        return rtl::PadRight(rtl::PadLeft(rtl::FormatFloat(mascara, v.ToDouble()), largura), total);
    };
    std::string t = campo("###,##0.00", c[0], 10, 11);
    for (size_t i = 1; i <= 5; ++i) t += campo("##,##0.00", c[i], 9, 10);
    t += campo("###,##0.00", c[6], 10, 11);
    return t + campo("###,##0.00", c[7], 10, 10);
}

void somar(TColunas& total, const TColunas& c) {
    for (size_t i = 0; i < total.size(); ++i) total[i] += c[i];
}

class TListagemCobranca {
public:
    // The company data is kept by reference and must outlive this object.
    TListagemCobranca(const TEmpresaImpressa& e, bool CobrarComissao, int ExibirCnpjCpf)
        : pagina(66, 80), e_(e), cobrar_(CobrarComissao), exibir_(ExibirCnpjCpf) {}
    TPaginaTexto pagina;

    // Lays out one note: heading, a block per client, then the grand total. itens must hold at
    // least one row, all of the same note, with the titles of a client side by side; a client
    // split over two runs would be counted twice.
    void Nota(const std::vector<TItemListagem>& itens, bool primeira) {
        if (!primeira) novaPagina();
        numeroPagina_ = 1;
        // Points into the caller's vector, which ImprimirCobranca passes as a temporary, so it is
        // valid just during this call. cabecalho reads it, hence the assignment before.
        nota_ = &itens.front();
        cabecalho();
        TColunas totalNota{};
        int clientes = 0;
        for (size_t i = 0; i < itens.size();) {
            size_t fim = i;
            while (fim < itens.size() && itens[fim].Cliente == itens[i].Cliente) ++fim;
            ++clientes;
            const TItemListagem& c = itens[i];
            escrever(5, "CLIENTE: " + std::to_string(c.Cliente) + " " + c.Nome + " (" + c.Apelido + ")");
            escrever(5, "CNPJ/CPF: " + AjustarCnpjCpf(c.CPFCNPJ, exibir_));
            escrever(5, rtl::PadRight(JuntarPreenchidos({c.Endereco, c.Bairro}, " - ") + " " + c.CEP, 79) +
                            rtl::PadRight(c.Contato, 20) + rtl::PadRight(FormatarTelefone(c.Telefone), 15) +
                            "DUR: " + rtl::PadRight(DataImpressa(c.UltimoRecebimento), 10),
                     etCondensado);
            TColunas totalCliente{};
            for (size_t k = i; k < fim; ++k) {
                const TItemListagem& t = itens[k];
                const TColunas col = colunasItem(t, cobrar_);
                somar(totalCliente, col);
                escrever(1,
                         rtl::PadRight(t.NumDoc, 12) + dataCurta(t.Emissao) + " " + dataCurta(t.V.Vencimento) + " " +
                             rtl::PadRight(t.Historico, 24) + textoColunas(col),
                         etCondensado);
                if (linha_ > 62) {
                    ++numeroPagina_;
                    novaPagina();
                    cabecalho();
                }
            }
            // Label and blanks make 47 characters, as do the parts before the amounts in the grand
            // total, so the two lines of totals align.
            escrever(5, "TOTAL DO CLIENTE:" + std::string(30, ' ') + textoColunas(totalCliente), etCondensado);
            escrever(5, "OBSERVAÇÕES:" + std::string(115, '.'), etCondensado);
            somar(totalNota, totalCliente);
            i = fim;
        }
        escrever(1, std::string(136, '-'), etCondensado);
        escrever(5,
                 "TOTAL GERAL:" + std::string(6, ' ') + rtl::PadRight(rtl::Format("%d clientes", {clientes}), 29) +
                     textoColunas(totalNota),
                 etCondensado);
    }

private:
    static std::string dataCurta(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("dd/mm/yy", d) : "        "; }
    void novaPagina() {
        pagina.NovaPagina();
        linha_ = 0;
    }
    // linha_ is the last line written, so it is advanced first. When the page is full this moves
    // to a new one without a heading; the break with a heading is made in Nota.
    void escrever(int coluna, const std::string& t, unsigned estilo = etNormal) {
        if (++linha_ > pagina.Linhas()) {
            pagina.NovaPagina();
            linha_ = 1;
        }
        pagina.Escrever(linha_, coluna, t, estilo);
    }
    // Parts of one line at their columns; a part that would run over the
    // one before it starts one blank after it.
    void partes(std::initializer_list<std::pair<int, std::string>> Partes) {
        ++linha_;
        int fim = -1;
        for (const auto& [coluna, texto] : Partes) {
            if (texto.empty()) continue;
            // A text ending in column 19 pushes a part meant for column 15 to column 21, with
            // column 20 blank. The initial -1 lets the first part start at column 1.
            const int c = std::max(coluna, fim + 2);
            pagina.Escrever(linha_, c, texto);
            fim = c + rtl::Length(texto) - 1;
        }
    }
    void cabecalho() {
        const TItemListagem& n = *nota_;
        const std::string documento = e_.TipoInscricao == tiCnpj  ? "CNPJ: " + e_.Documento
                                      : e_.TipoInscricao == tiCpf ? "CPF: " + e_.Documento
                                                                  : std::string();
        partes({{1, e_.RazaoSocial}, {40, documento}, {55, "IE: " + e_.InscricaoEstadual}});
        escrever(1, e_.Endereco + " " + e_.Bairro + " - " + e_.Cidade + "-" + e_.UF);
        escrever(1, rtl::PadCenter("EMISSÃO DE COBRANÇA - Nº " + rtl::FormatFloat("00000", n.Numero), 80));
        // The page number always shows, right-aligned to column 80: a long
        // collector name is cut before it.
        const std::string emissao = "EMISSÃO: " + DataImpressa(n.Data);
        const std::string cobranca = "COBRANÇA: " + DataImpressa(n.V.DataCob);
        // Repeats the placement rule of partes to learn where the collector will start. With 19
        // characters for the issue date and 20 for the charge date, the second part starts at 21
        // and the collector at 42, which leaves 69 - 42 = 27 characters, columns 42 to 68, before
        // the page number at 70.
        const int colunaCobrador = std::max(30, std::max(15, rtl::Length(emissao) + 2) + rtl::Length(cobranca) + 1);
        partes({{1, emissao},
                {15, cobranca},
                {30, rtl::Copy("NOME DO COBRADOR: " + n.Cobrador, 1, std::max(0, 69 - colunaCobrador))},
                {70, "Página: " + rtl::FormatFloat("000", numeroPagina_)}});
        bool primeira = true;
        for (const std::string& l : rtl::SplitString(n.Observacoes, "\n")) {
            const std::string t = rtl::TrimRight(l);
            // Stops when the whole observation is blank, so no lone "OBS.:" is printed; a blank
            // first line with text below it is kept.
            if (primeira && t.empty() && n.Observacoes.find_first_not_of(" \r\n") == std::string::npos) break;
            const std::string texto = primeira ? "OBS.: " + t : t;
            primeira = false;
            // Cuts at 80 characters: a text of 170 gives lines of 80, 80 and 10. The lower limit
            // of 1 makes the loop run once for an empty text, which keeps the blank lines inside
            // an observation.
            for (int p = 1; p <= std::max(rtl::Length(texto), 1); p += 80) escrever(1, rtl::Copy(texto, p, 80));
        }
        escrever(1, std::string(136, '-'), etCondensado);
        escrever(1,
                 "Nº DOCTO.   EMISSAO  VENCTO   HISTORICO                 VALOR R$  MULTA R$  JUROS R$  DESC. R$  "
                 "PROM. R$  COBR. R$    PAGO R$   TOTAL R$",
                 etCondensado);
        escrever(1, std::string(136, '-'), etCondensado);
    }

    const TEmpresaImpressa& e_;
    bool cobrar_;
    int exibir_;
    const TItemListagem* nota_ = nullptr;
    int linha_ = 0, numeroPagina_ = 1;
};

// Reads all rows before anything is laid out, because grouping looks ahead to the following rows.
// No match gives an empty vector.
std::vector<TItemListagem> lerListagem(const std::string& sql, int Numero, int Cobrador, rtl::TDateTime DataFinal,
                                       rtl::TDateTime DataInicial, db::TIBDatabase* bd) {
    std::vector<TItemListagem> itens;
    ConsultarLinhas(
        sql, [&](db::TIBSQL& q) { parametrosCobranca(q, Numero, Cobrador, DataFinal, DataInicial); },
        [&](db::TIBSQL& q) {
            auto texto = [&](const char* c) { return q.FieldByName(c)->AsString(); };
            TItemListagem i;
            i.Numero = q.FieldByName("NUMERO")->AsInteger();
            i.Cliente = q.FieldByName("CLIENTE")->AsInteger();
            i.Data = DataDoCampo(q, "DATA");
            i.Emissao = DataDoCampo(q, "DATAEMISSAO");
            i.Cobrador = texto("NOMECOBRADOR");
            i.Nome = texto("NOME_RAZAOSOCIAL");
            i.Apelido = texto("APELIDO_FANTASIA");
            i.CPFCNPJ = texto("CPF_CNPJ");
            i.Endereco = texto("ENDERECO");
            i.Bairro = texto("BAIRRO");
            i.CEP = rtl::Trim(texto("CEP"));
            i.Observacoes = texto("OBSERVACOES");
            i.Contato = texto("CONTATO");
            i.Telefone = texto("TELEFONE");
            i.NumDoc = texto("NUMDOC");
            i.Historico = texto("HISTORICO");
            i.UltimoRecebimento = DataDoCampo(q, "MAX_ULTREC");
            i.V.Ler(q);
            itens.push_back(std::move(i));
        },
        bd);
    return itens;
}

}  // namespace

// Replaces the first digits and leaves punctuation and letters alone: "123.456.789-09" with 6
// gives "***.***.789-09". With 0 or less the text comes back unchanged.
std::string MascararDigitos(const std::string& Texto, int Digitos) {
    std::string r = Texto;
    for (char& c : r) {
        if (Digitos <= 0) break;
        if (c >= '0' && c <= '9') {
            c = '*';
            --Digitos;
        }
    }
    return r;
}

namespace {

// The first places of a CPF/CNPJ as "*": its digits and, in a CNPJ of the
// alphanumeric form, its letters, which are as much the document.
std::string MascararDocumento(const std::string& Texto, int Lugares) {
    std::string r = Texto;
    for (char& c : r) {
        if (Lugares <= 0) break;
        // Letters use up places just as digits do, punctuation does not: "12.ABC.345/01DE-35" with
        // 5 places gives "**.***.345/01DE-35".
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            c = '*';
            --Lugares;
        }
    }
    return r;
}

}  // namespace

std::string AjustarCnpjCpf(const std::string& CnpjCpf, int Exibir) {
    // A CPF by its 11 places, never by its digits alone: an alphanumeric
    // CNPJ may hold 11 digits.
    const bool pessoal = rtl::CaracteresCPFCNPJ(CnpjCpf).size() == 11;
    switch (Exibir) {
    // 14 places cover a full CNPJ, and with it the 11 of a CPF, so just the punctuation stays
    // readable.
    case ecNaoExibir: return MascararDocumento(CnpjCpf, 14);
    case ecAnonimizarCPF: return pessoal ? MascararDocumento(CnpjCpf, 6) : CnpjCpf;
    // Here a CNPJ is masked too, five places against the six of a CPF. A value outside the listed
    // modes shows the document unchanged.
    case ecAnonimizarTodos: return MascararDocumento(CnpjCpf, pessoal ? 6 : 5);
    default: return CnpjCpf;
    }
}

// Reads the user's stored choice from the INI file at every call. The listing passes its mode
// explicitly and does not come through here.
std::string AjustarCnpjCpf(const std::string& CnpjCpf) { return AjustarCnpjCpf(CnpjCpf, LerConfigCobranca().ExibirCnpjCpf); }

// Computes the amount for one title of one note through the same Ler and Devido as the listing. A
// pair that does not exist leaves the result at its initial value, with no exception.
Currency CalculaValorDevido(int Numero, const std::string& NumDoc, bool CobrarComissaoCliente,
                            db::TIBDatabase* BancoDados) {
    Currency devido;
    ConsultarLinhas(
        "select CB.NUMERO, CB.DATACOB, RC.SITUACAO, RC.DATAVENCTO, RC.ULTREC, RC.VALOR, RC.PROMOCIONAL, RC.CARENCIA\n" +
            std::string(ValoresCombinados) +
            ", RC.VALORREC, RC.VALOR_RENEGOCIADO\n"
            "from ITCOBRANCA ICB\n"
            "inner join COBRANCA CB on (CB.NUMERO = ICB.NUMERO)\n"
            "inner join RECEBER RC on (ICB.NUMDOC = RC.NUMDOC)\n"
            "where (ICB.NUMERO = :NUMERO)\n"
            "and (ICB.NUMDOC = cast(:NUMDOC as varchar(100)))",
        [&](db::TIBSQL& q) {
            q.ParamByName("NUMERO")->SetAsInteger(Numero);
            q.ParamByName("NUMDOC")->SetAsString(NumDoc);
        },
        [&](db::TIBSQL& q) {
            TValoresItem v;
            v.Ler(q);
            devido = v.Devido(CobrarComissaoCliente);
        },
        BancoDados);
    return devido;
}

// Answers the calls a template makes by name. Names must arrive in capitals, as written here; an
// unknown name or too few arguments gives nullopt, while surplus arguments are ignored.
std::optional<rtl::Variant> FuncaoRelatorioCobranca(const std::string& Nome, const std::vector<rtl::Variant>& Args,
                                                    bool CobrarComissaoCliente, db::TIBDatabase* BancoDados) {
    if (Nome == "CALCULAVALORDEVIDO" && Args.size() >= 2)
        return rtl::Variant(CalculaValorDevido(Args[0].AsInteger(), Args[1].AsString(), CobrarComissaoCliente,
                                               BancoDados));
    if (Nome == "AJUSTARCNPJCPF" && !Args.empty()) return rtl::Variant(AjustarCnpjCpf(Args[0].AsString()));
    return std::nullopt;
}

void ImprimirCobranca(int Numero, int Cobrador, bool MostrarQuitadas, bool Visualizar, int TipoRelatorio,
                      int ExibirCnpjCpf, int Ordenacao, rtl::TDateTime DataFinal, rtl::TDateTime DataInicial,
                      db::TIBDatabase* BancoDados) {
    const std::string sql = selecaoCobranca(MostrarQuitadas, Ordenacao);
    const bool cobrar = TParametros(BancoDados).GetCobrarComissaoCobrancaDoCliente();
    if (TipoRelatorio == trcCarta || TipoRelatorio == trcRecibo2Vias) {
        // The letter and the receipt: the rows go to the template as a data
        // set, never as statement text.
        TConsultaRelatorio dados(BancoDados, sql);
        // The template functions query through the connection of the data set, so the amounts come
        // from the database that supplied the rows.
        db::TIBDatabase* bd = dados.Banco;
        db::TIBQuery& consulta = dados.Consulta;
        consulta.ParamByName("NUMERO")->SetAsInteger(Numero);
        consulta.ParamByName("COBRADOR")->SetAsInteger(Cobrador);
        if (DataInicial > 0) consulta.ParamByName("DATA_INICIAL")->SetAsDate(DataInicial);
        if (DataFinal > 0) consulta.ParamByName("DATA_FINAL")->SetAsDate(DataFinal);
        dados.Abrir();
        TParametroArray p;
        AdicionarParametro(p, "NUMERO", rtl::Variant(Numero));
        AdicionarParametro(p, "COBRADOR", rtl::Variant(Cobrador));
        AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(DataInicial));
        AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(DataFinal));
        AdicionarParametro(p, "COBRAR_COMISSAO_CLIENTE", rtl::Variant(cobrar ? 1 : 0));
        AdicionarParametro(p, "EXIBIR_CNPJ_CPF", rtl::Variant(ExibirCnpjCpf));
        TDBDataSetArray conjuntos;
        AdicionarDataSet(conjuntos, "COBRANCA", &consulta);
        TFuncaoArray funcoes;
        const report::TUserFunction f = [cobrar, bd](const std::string& nome, const std::vector<rtl::Variant>& a) {
            return FuncaoRelatorioCobranca(nome, a, cobrar, bd);
        };
        AdicionarFuncao(funcoes, "CalculaValorDevido", f);
        AdicionarFuncao(funcoes, "AjustarCnpjCpf", f);
        DMRelatorio().ExecutarComDataSets(TipoRelatorio == trcCarta ? "Cobranca3" : "Cobranca2", p, conjuntos,
                                          Visualizar, 1, false, {}, funcoes);
        // The rows have to stay readable while the report runs, so closing and commit follow it.
        consulta.Close();
        dados.Transacao.Commit();
        return;
    }
    const std::vector<TItemListagem> itens = lerListagem(sql, Numero, Cobrador, DataFinal, DataInicial, BancoDados);
    // Without rows the listing ends silently, with no page and no message; the template route has
    // no such test and runs its report anyway.
    if (itens.empty()) return;
    const TEmpresaImpressa e = EmpresaImpressa(BancoDados);
    TListagemCobranca listagem(e, cobrar, ExibirCnpjCpf);
    for (size_t i = 0; i < itens.size();) {
        size_t fim = i;
        while (fim < itens.size() && itens[fim].Numero == itens[i].Numero) ++fim;
        // The rows of each note are copied into a vector of their own. The last argument is true
        // for the first note, which uses the page the listing starts with; the others begin with a
        // page break.
        listagem.Nota(std::vector<TItemListagem>(itens.begin() + static_cast<std::ptrdiff_t>(i),
                                                 itens.begin() + static_cast<std::ptrdiff_t>(fim)),
                      i == 0);
        i = fim;
    }
    ImprimirPaginaTexto(listagem.pagina, "Emissão de cobrança", Visualizar);
}

TConfigCobranca LerConfigCobranca() {
    const rtl::TIniFile usuario(ArquivoIniUsuario());
    TConfigCobranca c;
    // The user's value wins, then the one in the common INI, then true. The other choices have no
    // common level and go straight to a fixed default.
    c.MostrarQuitadas =
        usuario.ReadBool(SecaoCobranca, "MostrarQuitadas", TIniComum().ReadBool(SecaoCobranca, "MostrarQuitadas", true));
    c.Ordenacao = usuario.ReadInteger(SecaoCobranca, "Ordenacao", 0);
    c.ExibirCnpjCpf = usuario.ReadInteger(SecaoCobranca, "ExibirCnpjCpf", ecNaoExibir);
    c.TipoRelatorio = usuario.ReadInteger(SecaoCobranca, "TipoRelatorio", trcListagem);
    return c;
}

// Writes to the user's file alone. The common value of MostrarQuitadas stays as it is, but from
// then on the stored one overrides it for this user.
void GravarConfigCobranca(const TConfigCobranca& Config) {
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteBool(SecaoCobranca, "MostrarQuitadas", Config.MostrarQuitadas);
    ini.WriteInteger(SecaoCobranca, "Ordenacao", Config.Ordenacao);
    ini.WriteInteger(SecaoCobranca, "ExibirCnpjCpf", Config.ExibirCnpjCpf);
    ini.WriteInteger(SecaoCobranca, "TipoRelatorio", Config.TipoRelatorio);
    ini.UpdateFile();
}

}  // namespace quarv

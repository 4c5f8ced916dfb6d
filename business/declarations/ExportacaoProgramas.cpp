// The exports for the programs beside the system: the ECF front end, the
// scale programs TSC and MGV5 and the Yamaha vehicle program. Every file is
// Windows-1252 with CR LF lines.
#include <algorithm>
#include <cstdio>

#include "business/declarations/ExportarDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

using namespace rtl;

namespace quarv {

namespace {

// Builds fixed-width and ";"-delimited text from database rows and writes it into a folder for
// other programs to read. Each export gathers its whole text in memory and touches the disk only
// after its queries have ended, so a failed read leaves the folder as it was. The scale and
// vehicle exports read through ConsultarPrincipal, while the ECF export runs its three queries in
// one transaction of its own. The ECF and MGV5 exports write a temporary file and then swap it in;
// the other two write straight under the final name.
std::string Ansi(const std::string& Texto) { return FromUtf8(Texto, TEncoding::Windows1252); }

std::string Campo(db::TIBSQL& q, const char* Nome) { return TextoDoCampo(q.FieldByName(Nome)); }

// Writes the file whole (replacing it) or raises the input/output error.
void Gravar(const std::string& Arquivo, const std::string& Texto) { WriteFileBytes(Arquivo, Ansi(Texto)); }

// The product selection of the scale programs.
std::string SQLProdutosBalanca(const std::vector<int>& Secoes) {
    std::string sql =
        "select PR.CODIGO, PR.DESCRICAO, PR.FRACIONADO, PR.PVISTA, PR.SECAO, SE.DESCRICAO DESCSECAO, PR.VALIDADE "
        "from PRODUTOS PR inner join SECOES SE on (SE.CODIGO = PR.SECAO) where PR.SITUACAO = 'A' ";
    if (!Secoes.empty()) {
        // A given list replaces the BALANCA test instead of narrowing it: {3, 7} becomes "and
        // PR.SECAO in (3, 7) ", whatever the flag of those sections.
        sql += "and PR.SECAO in (";
        for (size_t i = 0; i < Secoes.size(); ++i) sql += (i ? ", " : "") + std::to_string(Secoes[i]);
        sql += ") ";
    } else {
        sql += "and SE.BALANCA = 'S' ";
    }
    return sql + "order by PR.SECAO, PR.DESCRICAO, PR.CODIGO";
}

// Runs one query in its own transaction and hands each row to Linha. Parametros is optional and
// runs between setting the text and executing, the point where parameters exist and can still be
// bound. An exception from Linha ends the loop before the commit.
template <class F>
void ConsultarPrincipal(const std::string& SQL, F&& Linha, const std::function<void(db::TIBSQL&)>& Parametros = {}) {
    db::TIBSQL q;
    db::TTransactionGuard guarda(*CriarTransacao(q));
    q.SQL().SetText(SQL);
    if (Parametros) Parametros(q);
    for (q.ExecQuery(); !q.Eof(); q.Next()) Linha(q);
    q.Close();
    guarda.Commit();
}

// Puts the new file over the one the program has not taken yet.
void Substituir(const std::string& Temporario, const std::string& Final) {
    // On Windows rename does not replace an existing file, so the old one must go first. If the
    // rename then fails, the new data is still there under the temporary name.
    if (FileExists(Final) && !DeleteFile(Final))
        throw Exception(Format("Não foi possível substituir o arquivo '%s'.", {Final}));
    if (std::rename(Temporario.c_str(), Final.c_str()) != 0)
        throw Exception(Format("Não foi possível renomear o arquivo '%s' para '%s'.", {Temporario, Final}));
}

}  // namespace

// Gives the amount in cents, padded with zeros on the left: 12.5 at width 7 goes "12.50", "1250",
// "0001250". A longer number is not cut, so it would push the following columns of a fixed-width
// line.
std::string FormatarNumeroSemSeparador(int Largura, Currency Valor) {
    std::string t = FormatFloat("###########0.00", Valor.ToDouble());
    // Both marks are removed because the decimal separator may be either one.
    std::erase(t, ',');
    std::erase(t, '.');
    if (static_cast<int>(t.size()) < Largura) t.insert(0, Largura - t.size(), '0');
    return t;
}

// Ten digits carry their own area code, so "(11) 3456-7890" becomes "011-34567890". Eight digits
// take the DDD argument instead. Any other length, an empty phone included, comes back as bare
// digits.
std::string FormatarTelefoneYamaha(const std::string& Telefone, const std::string& DDD) {
    const std::string d = SomenteNumeros(Telefone);
    if (d.size() == 10) return "0" + d.substr(0, 2) + "-" + d.substr(2);
    if (d.size() == 8) return "0" + DDD + "-" + d;
    return d;
}

void TDMExportar::ExportarSistemaECF(db::TIBDatabase* Database, const std::string& Pasta) {
    std::string clientes = "~QUARV\r\n", setores = "~QUARV\r\n", produtos = "~QUARV\r\n";
    try {
        // A null Database means the main one.
        db::TIBTransaction tr(Database ? Database : GetBancoDados());
        db::TTransactionGuard leitura(tr);
        db::TIBSQL q(tr.DefaultDatabase(), &tr);
        bool primeiro = true;
        // The "~QUARV" line already ends in CR LF, so the first row goes on without a break and
        // each later row puts one before itself. The last row therefore has no line end.
        auto linha = [&primeiro](std::string& arquivo, const std::string& l) {
            if (!primeiro) arquivo += "\r\n";
            arquivo += l;
            primeiro = false;
        };
        q.SQL().SetText(
            "select CL.CODIGO, PE.NOME_RAZAOSOCIAL, PE.CPF_CNPJ, EN.ENDERECO, EN.BAIRRO, CI.CIDADE, PE.TELEFONE from "
            "CLIENTES CL inner join PESSOAS PE on (PE.CODIGO = CL.CODIGO) inner join ENDERECOS EN on (EN.ID = "
            "PE.ENDERECO) inner join CIDADES CI on (CI.CODIGO = EN.CIDADE) order by CL.CODIGO");
        // The columns have no delimiter, so the reader finds them by position alone. Code 42 is
        // written "00042", and the name starts at the sixth character.
        for (q.ExecQuery(); !q.Eof(); q.Next())
            linha(clientes, FormatFloat("00000", q.Fields(0)->AsInteger()) + CompletarDireita(Campo(q, "NOME_RAZAOSOCIAL"), 40) +
                                CompletarDireita(DigitosCPFCNPJDoLeiaute(Campo(q, "CPF_CNPJ"),
                                                                         "CLIENTES.DAT: CPF/CNPJ do cliente " +
                                                                             Campo(q, "CODIGO"),
                                                                         "sistema ECF"),
                                                 14) +
                                CompletarDireita(Campo(q, "ENDERECO"), 40) + CompletarDireita(Campo(q, "BAIRRO"), 20) +
                                CompletarDireita(Campo(q, "CIDADE"), 20) + CompletarDireita(Campo(q, "TELEFONE"), 15));
        q.Close();
        // Without this reset the next file would get an empty line between its header and its
        // first row.
        primeiro = true;
        q.SQL().SetText("select SE.CODIGO, SE.DESCRICAO from SECOES SE");
        for (q.ExecQuery(); !q.Eof(); q.Next())
            linha(setores, FormatFloat("000", q.Fields(0)->AsInteger()) + CompletarDireita(Campo(q, "DESCRICAO"), 20));
        q.Close();
        primeiro = true;
        // The company's address gives the state, and the state picks the tax row of each product.
        // All joins are inner, so a product with no output tax for that state is left out of the
        // file.
        q.SQL().SetText(
            "select PR.CODIGO, PR.DESCRICAO, PR.SECAO, PR.PVISTA, TR.ST from PRODUTOS PR inner join PARAMETROS PA on "
            "(PA.EMPRESA = :EMPRESA_ATUAL) inner join ENDERECOS EN on (EN.ID = PA.ENDERECO) inner join CIDADES CI on "
            "(CI.CODIGO = EN.CIDADE) inner join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = PR.CODIGO and PT.UF = CI.UF) "
            "inner join TRIBUTACOES TR on (PT.TRIB_SAIDA = TR.CODIGO)");
        q.ParamByName("EMPRESA_ATUAL")->SetAsInteger(1);
        for (q.ExecQuery(); !q.Eof(); q.Next())
            linha(produtos, CompletarDireita(Campo(q, "CODIGO"), 13) + CompletarDireita(Campo(q, "DESCRICAO"), 40) +
                                FormatFloat("000", q.FieldByName("SECAO")->AsInteger()) +
                                FormatFloat("00000000000.00", q.FieldByName("PVISTA")->AsFloat()) +
                                RepetirTexto(Campo(q, "ST"), 2));
        q.Close();
        leitura.Commit();
    } catch (const Exception& e) {
        ui::MessageDlg(std::string("Erro na abertura dos dados de origem.\r\rMensagem: ") + e.what(), ui::mtError,
                       ui::mbOK);
        // Nothing has been written yet, so the files of the previous export stay in place.
        return;
    }
    const std::string p = IncludeTrailingPathDelimiter(Pasta);
    const std::pair<const char*, const std::string*> arquivos[] = {
        {"CLIENTES", &clientes}, {"SETORES", &setores}, {"PRODUTOS", &produtos}};
    // All three temporary files are written before the first .DAT is replaced; a full disk at this
    // step leaves the old set whole.
    for (const auto& [nome, texto] : arquivos) Gravar(p + nome + ".TMP", *texto);
    for (const auto& [nome, texto] : arquivos) Substituir(p + nome + ".TMP", p + nome + ".DAT");
    // The empty flag file comes last, once the three .DAT files are in place. Writing it earlier
    // would announce a set that is still being swapped.
    WriteFileBytes(p + "FLAG.ECF", "");
    ui::MessageDlg("Processo concluído!", ui::mtInformation, ui::mbOK);
}

void TDMExportar::ExportarTSC(db::TIBDatabase*, const std::string& Pasta, const std::vector<int>& Secoes) {
    // Both texts grow in the same pass over the rows, so they hold the same products in the same
    // order.
    std::string cad, setor;
    ConsultarPrincipal(SQLProdutosBalanca(Secoes), [&](db::TIBSQL& q) {
        int codigo = 0;
        // A code that is not a whole number cannot fill the numeric column, so the product is
        // passed over in both files without a message.
        if (!TryStrToInt(Trim(Campo(q, "CODIGO")), codigo) || codigo > 1000000) return;
        const std::string c = FormatFloat("000000", codigo);
        // Only "N" gives "U"; an empty FRACIONADO falls to "P". The price takes seven digits of
        // cents, so 12.50 is "0001250".
        cad += c + (Campo(q, "FRACIONADO") == "N" ? "U" : "P") + CompletarDireita(Campo(q, "DESCRICAO"), 22) +
               FormatarNumeroSemSeparador(7, q.FieldByName("PVISTA")->AsCurrency()) +
               FormatFloat("000", q.FieldByName("VALIDADE")->AsInteger()) + "\r\n";
        setor += CompletarDireita(Campo(q, "DESCSECAO"), 12) + c + "0000" + "000" + "\r\n";
    });
    const std::string p = IncludeTrailingPathDelimiter(Pasta);
    try {
        Gravar(p + "CADTXT.TXT", cad);
        Gravar(p + "SETORTXT.TXT", setor);
    } catch (const Exception& e) {
        ui::MessageDlg(std::string("Erro na criação dos arquivos\r\rMensagem: ") + e.what(), ui::mtError, ui::mbOK);
        // The message alone would let the caller take the export as done, so the error goes on to
        // it.
        throw;
    }
}

void TDMExportar::ExportarMGV5(db::TIBDatabase*, const std::string& Pasta, const std::vector<int>& Secoes) {
    std::string texto;
    int linhas = 0;
    ConsultarPrincipal(SQLProdutosBalanca(Secoes), [&](db::TIBSQL& q) {
        // Counts every selected row, even one the length test below drops, because the count only
        // tells whether the query found anything.
        ++linhas;
        const std::string codigo = Trim(Campo(q, "CODIGO"));
        if (Length(codigo) > 6) return;
        // The price passes through text to become whole cents: 12.5 gives "0012.50", then
        // "001250", then 1250, which the format below pads to six digits again.
        std::string preco = FormatFloat("0000.00", q.FieldByName("PVISTA")->AsFloat());
        std::erase(preco, ',');
        std::erase(preco, '.');
        char cabeca[64];
        // The head is 20 characters when each number fits its width (2 + 2 + 1 + 6 + 6 + 3). The
        // widths are minimums, so a larger number lengthens the line. Here only "S" gives "0", and
        // an empty FRACIONADO gives "1".
        std::snprintf(cabeca, sizeof cabeca, "%2.2d%2.2d%1.1s%6.6d%6.6d%3.3d", 1, 1,
                      Campo(q, "FRACIONADO") == "S" ? "0" : "1", StrToInt(codigo), StrToInt(preco),
                      q.FieldByName("VALIDADE")->AsInteger());
        texto += cabeca + CompletarDireita(Campo(q, "DESCRICAO"), 50) + std::string(250, ' ') + "\r\n";
    });
    if (linhas == 0) {
        ui::MessageDlg("Nenhum registro selecionado", ui::mtInformation, ui::mbOK);
        return;
    }
    const std::string p = IncludeTrailingPathDelimiter(Pasta);
    Gravar(p + "txitens.tmp", texto);
    Substituir(p + "txitens.tmp", p + "txitens.txt");
}

void TDMExportar::ExportarYamaha(db::TIBDatabase*, const std::string& Pasta, TDateTime DataInicial,
                                 TDateTime DataFinal) {
    // The server's time is read once, so the file name and the header record carry the same
    // moment.
    const TDateTime agora = DataHoraServidor();
    TParametros& par = Parametros();
    const std::string cnpj = par.GetCNPJCPF();
    // The file is ";"-delimited and takes a CNPJ with its letters, the
    // company's as its buyers'.
    const std::string empresa = rtl::CaracteresCPFCNPJ(cnpj);
    const std::string arquivo = IncludeTrailingPathDelimiter(Pasta) + "YSG_" + empresa +
                                FormatDateTime("yyyymmdd_hhnnss", agora) + ".txt";
    // The company's own area code completes the eight-digit phones.
    std::string ddd = SomenteNumeros(par.GetTelefone());
    // Counting from the right skips a leading zero: "01134567890" leaves "1134567890", and its
    // first two digits are "11". With fewer than ten digits there is no area code to take.
    ddd = ddd.size() >= 10 ? ddd.substr(ddd.size() - 10, 2) : std::string();
    std::string texto = "1;01;" + FormatDateTime("dd/mm/yyyy", agora) + ";" + FormatDateTime("hh:nn:ss", agora) +
                        ";YSG;" + empresa + ";FATURAMENTO DE VEICULOS;\r\n";
    int n = 0;
    // The result has one row per vehicle item, not per note. The inner joins keep just the items
    // that are registered vehicles and whose serial number has a SERIACAO row. A null SITUACAO
    // also fails the "<> 1" test.
    ConsultarPrincipal(
        // The notes keep the address as street and number.
        "select NF.CPFCNPJ_DESTINATARIO, NF.NOME_DESTINATARIO, trim(coalesce(NF.LOGRADOURO_DESTINATARIO, '') || "
        "iif(NF.NUMERO_DESTINATARIO is null, '', ', ' || NF.NUMERO_DESTINATARIO)) ENDERECO_DESTINATARIO, "
        "NF.CEP_DESTINATARIO, "
        "NF.BAIRRO_DESTINATARIO, NF.MUNICIPIO_DESTINATARIO, NF.UF_DESTINATARIO, NF.TELEFONE_DESTINATARIO, PE.CELULAR, "
        "PE.EMAIL, PE.TIPO_PESSOA, NF.NUMERO, NF.SERIE, NF.DATAEMISSAO, I.VALOR_TOTAL - coalesce(I.VALOR_DESCONTO, 0) VALOR, "
        "SE.CHASSI from NOTASFISCAIS NF inner join ITENS_NOTAFISCAL I on (I.ID_NOTAFISCAL = NF.ID_NOTAFISCAL) "
        "inner join PESSOAS PE on (PE.CODIGO = NF.CODIGO_DESTINATARIO) inner join PRODUTO_VEICULO VE on (VE.CODIGO "
        "= I.COD_ITEM) inner join SERIACAO SE on (SE.CODIGO = I.COD_ITEM and SE.NUMERO_SERIE = I.NUMERO_SERIE) "
        "where NF.DATAEMISSAO between :DATA_INICIAL and :DATA_FINAL and NF.SITUACAO <> 1",
        [&](db::TIBSQL& q) {
            // The header is record 1, so the first vehicle makes n 1 and gets number 2. The number
            // both opens and closes its record.
            const std::string linha = std::to_string(++n + 1);
            // The position in this array is the column in the file. An empty value must stay in
            // the list, since its ";" holds the place of the columns after it.
            const std::string campos[] = {
                linha,
                "02",
                empresa,
                rtl::CaracteresCPFCNPJ(Campo(q, "CPFCNPJ_DESTINATARIO")),
                Campo(q, "NOME_DESTINATARIO"),
                Campo(q, "ENDERECO_DESTINATARIO"),
                SomenteNumeros(Campo(q, "CEP_DESTINATARIO")),
                Campo(q, "BAIRRO_DESTINATARIO"),
                Campo(q, "MUNICIPIO_DESTINATARIO"),
                Campo(q, "UF_DESTINATARIO"),
                FormatarTelefoneYamaha(Campo(q, "TELEFONE_DESTINATARIO"), ddd),
                "",
                FormatarTelefoneYamaha(Campo(q, "CELULAR"), ddd),
                Campo(q, "EMAIL"),
                Campo(q, "TIPO_PESSOA") == "J" ? "J" : "F",
                Campo(q, "NUMERO"),
                Campo(q, "SERIE"),
                FormatDateTime("dd/mm/yyyy", q.FieldByName("DATAEMISSAO")->AsDateTime()),
                FormatarNumeroPonto(q.FieldByName("VALOR")->AsFloat(), 0),
                Campo(q, "CHASSI"),
                "1",
                "0",
                linha};
            for (const std::string& c : campos) texto += c + ";";
            texto += "\r\n";
        },
        [&](db::TIBSQL& q) {
            // BETWEEN includes both ends.
            q.ParamByName("DATA_INICIAL")->SetAsDateTime(DataInicial);
            q.ParamByName("DATA_FINAL")->SetAsDateTime(DataFinal);
        });
    // By now n is the count of vehicle records, and a period without sales still produces a file
    // with "0;03;".
    texto += std::to_string(n) + ";03;\r\n";
    Gravar(arquivo, texto);
    ui::MessageDlg(Format("Processo condluído\r\rNome do arquivo: %s\r\rRegistros exportados: %d", {arquivo, n}),
                   ui::mtInformation, ui::mbOK);
}

}  // namespace quarv

/*
 * Builds the bar code free field and the boleto texts of bank 003, refuses remittances, and turns
 * a return file of 150-character records into titles. LerRetorno checks the header line first,
 * keeps its beneficiary code and name for the whole file, then makes one title from each "G" line,
 * passing over blank lines. The unit keeps no state between calls: results go to the TLegCobranca
 * and the strings handed in by the caller.
 */
#include "payments/boleto/legacy/LegCob003.h"

#include "payments/boleto/legacy/LegFuncoes.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

const char* const kCodigo003 = "003";

// The next line from `i` on that is not empty, or the end.
size_t ProximaNaoVazia(const std::vector<std::string>& linhas, size_t i) {
    while (i < linhas.size() && linhas[i].empty()) ++i;
    // Equals linhas.size() when only blank lines are left, so the result must be compared with the
    // size before it is used as an index.
    return i;
}

}  // namespace

std::string TLegBanco003::CalcularDigitoNossoNumero(TLegTitulo&) { return "0"; }

std::string TLegBanco003::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    // The sized fields and the closing "8" make 3 + 4 + 16 + 1 = 24 characters; the agency digit
    // goes in as it stands and has to be exactly one character for the field to reach 25.
    return FC(cb.CodigoAgencia, 3) + cb.DigitoAgencia + FC(t.Cedente.CodigoCedente, 4) + FC(t.NossoNumero, 16) + "8";
}

std::string TLegBanco003::GetInstrucaoBanco(TLegTitulo& t) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    return "ARRECADAÇÃO BASA CONVÊNIO " + t.Cedente.CodigoCedente + " AGÊNCIA " + cb.CodigoAgencia + "-" +
           cb.DigitoAgencia;
}

void TLegBanco003::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    // Passing through a number drops leading zeros, so an agency kept as "0012" becomes 12 before
    // it is laid out in three positions.
    agenciaCodigo = FC(std::to_string(rtl::StrToInt64(rtl::Trim(cb.CodigoAgencia))), 3) + "-" + cb.DigitoAgencia +
                    "/" + cb.NumeroConta + "-" + cb.DigitoConta;
    especie.clear();
    carteira = FE(t.Carteira, 3);
    nossoNumero = FC(t.NossoNumero, 16);
}

bool TLegBanco003::GerarRemessa(TLegCobranca&, std::vector<std::string>&) {
    throw ELegCobranca(
        Fmt("Geração de arquivo remessa não está disponível para o banco %s - %s", {kCodigo003, GetNomeBanco()}));
}

rtl::TDateTime TLegBanco003::TextoParaData(const std::string& texto) {
    // Separator and order have to match the mask below: "20240131" becomes "2024-01-31", which
    // StrToDate then reads with these settings.
    rtl::TFormatSettings fs;
    fs.DateSeparator = '-';
    fs.ShortDateFormat = "yyyy-mm-dd";
    return rtl::StrToDate(AplicarMascara("9999-99-99;0", texto), fs);
}

bool TLegBanco003::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // Cleared before the checks, so a refused file leaves no titles from an earlier reading.
    c.Titulos.Clear();
    if (linhas.empty())
        throw ELegCobranca("O retorno está vazio. Não há dados para processar");
    const std::string& h = linhas[0];
    // The length is tested before the fixed positions below are indexed.
    if (h.size() != 150) {
        c.LayoutArquivo = laOutro;
        throw ELegCobranca(Fmt("Tamanho de registro inválido: %s", {std::to_string(h.size())}));
    }
    c.LayoutArquivo = laCNAB150;
    if (h[1] != '2')
        throw ELegCobranca(c.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB150");
    // substr counts from 0, so 42 is position 43, right after the name that Sub takes from 23 to
    // 42.
    if (h.substr(42, 3) != kCodigo003)
        throw ELegCobranca(Fmt("Este não é um retorno de cobrança do banco %s - %s", {kCodigo003, GetNomeBanco()}));
    if (h[0] != 'A')
        throw ELegCobranca(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB150");
    const std::string codigoCedente = rtl::Trim(Sub(h, 3, 22)), nome = rtl::Trim(Sub(h, 23, 42));
    c.DataArquivo = TextoParaData(Sub(h, 66, 73));
    c.NumeroArquivo = static_cast<int>(Numero(rtl::Trim(Sub(h, 76, 81))));
    size_t i = ProximaNaoVazia(linhas, 1);
    if (i >= linhas.size())
        return true;
    // Read once, from the first line after the header, and given to every title of the file.
    const std::string agencia = Sub(linhas[i], 2, 4), conta = Sub(linhas[i], 5, 10), digito = Sub(linhas[i], 11, 11);
    // Reading stops at the first line that is not a "G" line, or at the end of a file without trailer.
    for (; i < linhas.size() && linhas[i][0] == 'G'; i = ProximaNaoVazia(linhas, i + 1)) {
        const std::string& l = linhas[i];
        TLegTitulo t;
        t.DataOcorrencia = TextoParaData(Sub(l, 22, 29));
        t.DataCredito = TextoParaData(Sub(l, 30, 37));
        t.NossoNumero = rtl::Trim(Sub(l, 65, 80));
        t.ValorDocumento = ValorDoTitulo(l, 82, 93, t);
        t.ValorDespesaCobranca = ValorCampo(l, 94, 100);
        // No occurrence code is read: each "G" line counts as a paid title.
        t.TipoOcorrencia = toRetornoLiquidado;
        t.Cedente.TipoInscricao = tiPessoaJuridica;
        t.Cedente.CodigoCedente = codigoCedente;
        t.Cedente.Nome = nome;
        TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        cb.Banco.SetCodigo(kCodigo003);
        cb.CodigoAgencia = agencia;
        cb.NumeroConta = conta;
        cb.DigitoConta = digito;
        cb.DigitoAgencia.clear();
        c.Titulos.Adicionar(t);
    }
    return true;
}

}  // namespace quarv::legado

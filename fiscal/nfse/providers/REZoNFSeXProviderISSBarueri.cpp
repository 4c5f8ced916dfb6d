// Barueri: the remittance writer, the return-file and NFS-e reader, the
// return codes, the provider and its SOAP 1.2 transport.
#include "fiscal/nfse/providers/REZoNFSeXProviderISSBarueri.h"

#include <cmath>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXCamposProprios.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

// ---------------------------------------------------------------------------
// Return codes

namespace {

// Turns service notes (RPS) into fixed-width remittance text and the city's answers back into
// notes. ArquivoRemessa has Escrever append each note's records between a header and a footer, and
// the text travels in Base64 inside a small XML message. The exchange is asynchronous and steered
// by r.Protocolo: sending yields a remittance protocol, the status query returns a return file
// name in the same field, and the download turns that name into an NFS-e or into errors explained
// by the table below. Cancellations use the same send operation. Both directions work by column,
// so one changed width shifts whatever follows it.
constexpr TRetornoBarueri RetornosBarueri[] = {
    {"100", "Tipo de Registro Inválido",
     "Informar Tipo Especificado: 1"},
    {"101", "Inscrição do Prestador de Serviços não encontrada na base de dados da PMB",
     "Informar a Inscrição Municipal do Prestador cadastrada na PMB"},
    {"102", "Identificação da Remessa do Contribuinte inválida ou já informada em outro arquivo de remessa",
     "Informar uma Identificação de Remessa ainda não utilizada"},
    {"200", "Tipo de Registro Inválido",
     "Informar Tipo Especificado: 2"},
    {"201", "Tipo de RPS Inválido",
     "Informar Tipo Especificado: RPS / RPS-C"},
    {"202", "Número de Série do RPS Inválida",
     "Informar a Série do RPS válida"},
    {"203", "Número de Série da Nf-e Inválida",
     "Informar a Série da NF-e válida"},
    {"204", "Número de RPS não Informado ou inválido. Numeração máxima permitida 0009999999",
     "Informar o Número do RPS"},
    {"205", "Número de RPS já enviado",
     "Informar um Número de RPS ainda não enviado"},
    {"206", "Numero do RPS enviado em Duplicidade no Arquivo",
     "Informar cada Número de RPS uma única vez no arquivo"},
    {"207", "NF-e não consta na base de dados da PMB, não pode ser cancelada/substituida",
     "Informar o Número de uma NF-e existente"},
    {"208", "Data Inválida",
     "A data informada deverá estar no formato AAAAMMDD, ou seja, 4 dígitos para ano seguido de 2 dígitos para o mês seguido de 2 dígitos para o dia."},
    {"209", "Data de Emissão não poderá ser inferior a 09/09/2008",
     "Informar Data de Emissão igual ou posterior a 09/09/2008"},
    {"210", "Data de Emissão do RPS não pode ser superior a Data de Hoje",
     "Informar Data de Emissão igual ou anterior a Data de Hoje"},
    {"211", "Hora de Emissão do RPS Inválida",
     "A hora informada deverá estar no formato HHMMSS, ou seja, 2 dígitos para hora em seguida 2 dígitos para os minutos e e 2 dígitos para os segundos."},
    {"212", "Situação do RPS Inválida",
     "Informar a Situação Especificada: E para RPS Enviado / C para RPS Cancelado"},
    {"213", "Código do Motivo de Cancelamento Inválido",
     "Informar o Código Especificado: 01 para Extravio / 02 para Dados Incorretos / 03 para Substituição"},
    {"214", "Campo Descrição do Cancelamento não informado",
     "Informar a Descrição do Cancelamento"},
    {"215", "NFe não pode ser cancelada, guia em aberto para nota fiscal correspondente",
     "Quitar a guia da nota fiscal antes de cancelá-la"},
    {"216", "Código de Atividade não encontrada na base da PMB",
     "Informar Código de Atividade Válido"},
    {"217", "Local da Prestação do Serviço Inválido",
     "Informar o Local Especificado:1 para serviço prestado no Município / 2 para serviço prestado fora do Município / 3 para serviço prestado fora do País"},
    {"218", "Serviço Prestado em Vias Públicas Inválido",
     "Informe 1 para serviço prestado em vias públicas / 2 para serviço não prestado em vias públicas."},
    {"219", "Campo Endereco do Serviço Prestado é obrigatório",
     "Informar o Endereço do Serviço Prestado"},
    {"220", "Campo Número do Logradouro do Serviço Prestado é obrigatório",
     "Informar o Número do Logradouro do Serviço Prestado"},
    {"221", "Campo Bairro do Serviço Prestado é obrigatório",
     "Informar o Bairro do Serviço Prestado"},
    {"222", "Campo Cidade do Serviço Prestado é obrigatório",
     "Informar a Cidade do Serviço Prestado"},
    {"223", "Campo UF do Serviço Prestado é obrigatório",
     "Informar a UF do Serviço Prestado"},
    {"224", "Campo UF do Serviço Prestado invalido",
     "Informar UF do Serviço Prestado Válida"},
    {"225", "Campo CEP do Serviço Prestado invalido",
     "Informar CEP do Serviço Prestado Válido"},
    {"226", "Quantidade de Serviço não deverá ser inferior a zero e/ou Quantidade de Serviço deverá ser numérico",
     "Informar Quantidade de Serviço numérica e não negativa"},
    {"227", "Valor do Serviço não pode ser menor que zero e/ou Valor do Serviço deverá ser numérico",
     "Informar Valor do Serviço numérico e não negativo"},
    {"228", "Reservado",
     "Reservado"},
    {"229", "Reservado",
     "Reservado"},
    {"230", "Valor Total das Retenções não deverá ser inferior a zero e/ou Valor Total das Retenções deverá ser numérico",
     "Informar Valor Total das Retenções numérico e não negativo"},
    {"231", "Valor Total das Retenções não poderá ser superior ao Valor Total do serviço prestado",
     "Informar Valor Total das Retenções até o Valor Total do serviço prestado"},
    {"232", "Valor Total dos Retenções não confere com os valores deduçoes informadas para este RPS",
     "Informar Valor Total das Retenções igual à soma dos registros tipo 3 do RPS"},
    {"233", "Identificador de tomodor estrangeiro inválido",
     "Informe 1 Para Tomador Estrangeiro 2 para Tomador Brasileiro"},
    {"234", "Código do Pais de Nacionalidade do Tomador Estrangeiro inválido",
     "Informar Código do País Válido"},
    {"235", "Identificador se Serviço Prestado é exportação inválido",
     "Informe 1 Para Serviço exportado 2 para Serviço não exportado."},
    {"236", "Indicador CPF/CNPJ Inválido",
     "Informar Indicador do CPF/CNPJ Especificado:1 para CPF / 2 para CNPJ"},
    {"237", "CPNJ do Tomador Inválido",
     "Informar CPF/CNPJ do Tomador Válido"},
    {"238", "Campo Nome ou Razão Social do Tomador de Serviços é Obrigatório",
     "Informar Razão Social"},
    {"239", "Campo Endereço do Tomador de Serviços é Obrigatório",
     "Informar o Endereço do Tomador"},
    {"240", "Campo Número do Logradouro do Tomador de Serviços",
     "Informar o Número do Logradouro do Tomador"},
    {"241", "Campo Bairro do Tomador de Serviços é Obrigatório",
     "Informar o Bairro do Tomador"},
    {"242", "Campo Cidade do Tomador de Serviços é Obrigatório",
     "Informar a Cidade do Tomador"},
    {"243", "Campo UF do Tomador de Serviços é Obrigatório",
     "Informar a UF do Tomador"},
    {"244", "Campo UF do Tomador de Serviços Inválido",
     "Informar UF do Tomador Válida"},
    {"245", "Campo CEP do Tomador de Serviços Inválido",
     "Informar CEP do Tomador Válido"},
    {"246", "Email do Tomador de Serviços Inválido",
     "Informar e-mail Válido"},
    {"247", "Campo Fatura deverá ser numérico",
     "Informar Fatura numérica"},
    {"248", "Valor da Fatura não deverá ser inferior a zero e/ou Valor da Fatura deverá ser numérico",
     "Informar Valor da Fatura numérico e não negativo"},
    {"249", "Campo Forma de Pagamento não informado",
     "Informar Forma de Pagamento"},
    {"250", "Campo Discriminação de Serviço não informado e/ou fora dos padrões estabelecidos no layout",
     "Informar a Discriminação do Serviço"},
    {"251", "Valor Total do Serviço superior ao permitido (campo valor do serviço multiplicado pelo campo quantidade)",
     "Informar Valor Total do Serviço dentro do permitido"},
    {"252", "Data Inválida",
     "A data informada deverá estar no formato AAAAMMDD, ou seja, 4 dígitos para ano seguido de 2 dígitos para o mês seguido de 2 dígitos para o dia."},
    {"253", "NFe não pode ser cancelada, data de emissão superior a 90 dias",
     "Cancelar somente NF-e emitida há no máximo 90 dias"},
    {"254", "Nota Fiscal Já Cancelada",
     "Não enviar cancelamento de nota já cancelada"},
    {"255", "Nota Fiscal com valores zerados",
     "O valor da nota fiscal é calculado: (quantidade do serviço x preço unitário) + valor \"VN\" informado no registro 3. Esse resultado pode ser zero desde que o valor do serviço ou VN seja diferente de zero."},
    {"256", "Contribuinte com condição diferente de ativo",
     "Regularizar a situação cadastral do contribuinte"},
    {"257", "Nota Fiscal enviada em Duplicidade no Arquivo",
     "Informar cada Nota Fiscal uma única vez no arquivo"},
    {"258", "NFe não pode ser cancelada ou substituida competência já encerrada",
     "Cancelar ou substituir somente NF-e de competência não encerrada"},
    {"259", "Data de Emissão do RPS refere-se a competência já encerrada",
     "Informar Data de Emissão de competência não encerrada"},
    {"260", "Código de Atividade não permitido",
     "Informar Código de Atividade permitido"},
    {"261", "Código de Atividade Bloqueado",
     "Informar Código de Atividade não bloqueado"},
    {"300", "Tipo de Registro Inválido",
     "Informar Tipo Especificado: 3"},
    {"301", "Código de Outros Valores Inválido",
     "Informar o Código Especificado: 01 - para IRRF 02 - para PIS/PASEP 03 - para COFINS 04 - para CSLL VN - para Valor não Incluso na Base de Cálculo (exceto tributos federais). Esse campo somado ao valor total dos serviços resulta no Valor total da nota."},
    {"302", "Caso seja retenção: Valor da Retenção não poderá ser menor/igual a zero Caso seja \"VN\" Valor deve ser diferente de zero",
     "Caso não tenha retenção não informar o registro ou informe um valor maior que zero. Se for \"VN\" informar um valor diferente de zero ou simplesmente não informe esse registro"},
    {"303", "Soma do serviço prestado e valor \"VN\" não poderá ser inferior a zero.",
     "Informar valor \"VN\" que somado ao serviço prestado não resulte negativo"},
    {"304", "Código de Outros Valores envia",
     "Informar o Código de Outros Valores uma única vez por RPS"},
    {"305", "Conforme Lei Complementar 419 / 2017, ficam revogados, a partir de 30 de dezembro de 2017, todos os regimes especiais e soluções de consulta cujo resultado ermitiu redução do preço do serviço ou da base de cálculo do Imposto Sobre Serviço de Qualquer Natureza.",
     "Não informar este tipo de dedução para RPS cuja a data base de cálculo seja superior à 29/12/2017."},
    {"400", "Tipo de Registro Inválido",
     "Informar Tipo Especificado: 9"},
    {"401", "Número de Linhas não confere com número de linhas do tipo 1,2,3 e 9 enviadas no arquivo",
     "Informe o número de linhas (tipo 1,2,3 e 9)"},
    {"402", "Valor Total dos Serviços não confere os valores de serviços enviados no arquivo",
     "Informar Somatória dos Valores Totais de Serviços Prestados (Soma dos valores dos serviços multiplicados pelas quantidades de cada serviço)"},
    {"403", "Valor Total das Retenções e Total de outros valores informados no registro 3 não confere com total informado",
     "Informar Somatória dos Valores Totais lançados no Registro tipo 3."},
    {"000", "Lay-Out do arquivo fora dos padrões",
     "O arquivo enviado não é um arquivo de Remessa da NFe de Barueri. Enviar um arquivo com os Registros: 1, 2, 9 e opcionalmente o registro tipo 3"},
    {"500", "Lay-Out do arquivo fora dos padrões",
     "Os registros válidos esperados no arquivo são tipo: 1,2,3 e 9"},
    {"600", "Lay-Out do arquivo fora dos padrões",
     "Deve haver apenas 1 registro tipo 9 e esse deve ser o último registro do arquivo"},
    {"700", "Quantidade de RPS superior ao padrão",
     "Enviar um arquivo com no máximo 1000 RPS"},
    {"900", "Tamanho do Registro diferente da especificação do layout",
     "Reveja as posições/tamanho para cada registro, certifique-se que o tamanho dos registros conferem com o layout e contém o caracter de fim de linha conforme especificado no layout"},
    {"901", "Arquivo com ausência de um dos Registros: 1, 2 ou 9",
     "Reveja os registros do arquivo, certifique-se que todos registros mencionados estão presentes em seu arquivo. Também certifique-se que todos os registros do arquivo contém o caracter de fim de linha conforme especificado no layout"},
};

}  // namespace

// Searches the table from the top, so the first entry with the code wins. An unknown code is not
// an error: it comes back with "Desconhecido" in both texts. In that case the Codigo of the result
// is the caller's own view, so the caller's text must outlive the result.
TRetornoBarueri RetornoBarueri(std::string_view codigo) {
    for (const TRetornoBarueri& r : RetornosBarueri)
        if (rtl::SameText(r.Codigo, codigo)) return r;
    return {codigo, "Desconhecido", "Desconhecido"};
}

// ---------------------------------------------------------------------------
// Fixed-width fields

namespace barueri {

// The byte length of the first n characters (UTF-8) of s, and how many
// characters s has up to that point.
size_t BytesDe(std::string_view s, size_t n, size_t& caracteres) {
    size_t i = 0;
    caracteres = 0;
    while (i < s.size() && caracteres < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how long the UTF-8 sequence is: below 0x80 one byte, 110xxxxx two,
        // 1110xxxx three, 11110xxx four. A stray continuation byte matches none of these and
        // counts as one character, so the loop moves forward on bad input too.
        const size_t passo = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off at the end of the text would step past it, so the step is clamped to
        // the size. Without this Texto would append bytes beyond the view.
        i = std::min(s.size(), i + passo);
        ++caracteres;
    }
    return i;
}

// A text field: its first n characters, spaces on the right.
void Texto(std::string& saida, std::string_view valor, size_t n) {
    // The width is counted in characters, not bytes. "São" in a field of 5 takes 4 bytes and then
    // 2 spaces. With n = 2 it is cut after the "ã", at 3 bytes, and never in the middle of a
    // character.
    size_t caracteres = 0;
    const size_t bytes = BytesDe(valor, n, caracteres);
    saida.append(valor.data(), bytes);
    // BytesDe stops at n characters, so the subtraction cannot go below zero. A value that fills
    // the field gets no padding.
    saida.append(n - caracteres, ' ');
}

void Espacos(std::string& saida, size_t n) { saida.append(n, ' '); }

// An address: street 75, number 9, complement 30, district 40, city 40,
// state 2, postal code 8.
void Endereco(std::string& saida, const TEndereco& e) {
    // The seven widths add up to 204 characters. Escrever uses this block twice in the type 2
    // record, at columns 254 to 457 for the service and 579 to 782 for the taker, so a change of
    // one width moves both and all that follows.
    Texto(saida, e.Endereco, 75);
    Texto(saida, e.Numero, 9);
    Texto(saida, e.Complemento, 30);
    Texto(saida, e.Bairro, 40);
    Texto(saida, e.xMunicipio, 40);
    Texto(saida, e.UF, 2);
    Texto(saida, e.CEP, 8);
}

// A numeric field: zeros on the left; a value longer than the field is
// refused (cutting it would change the number).
void Numero(std::string& saida, std::string_view valor, size_t n, std::string_view campo, std::string_view rps) {
    // This check also guards the subtraction below, which is unsigned and would wrap for a value
    // that is too long. An empty value passes and gives a field of zeros only; "123" in 7
    // positions gives "0000123".
    if (valor.size() > n)
        throw EREZoDFeException("O campo " + std::string(campo) + " do RPS " + std::string(rps) + " (" +
                                std::string(valor) + ") não cabe nas " + std::to_string(n) +
                                " posições do arquivo de remessa.");
    saida.append(n - valor.size(), '0');
    saida.append(valor);
}

// An amount in cents as a numeric field.
void Valor(std::string& saida, rtl::Currency v, size_t n, std::string_view campo, std::string_view rps) {
    const long long c = CentavosNFSe(v);
    // The longest long long takes 20 characters with its sign, so 24 bytes are enough, and k is
    // the exact length of the text. An amount of 1234.56 is 123456 cents and fills 15 positions as
    // "000000000123456".
    char t[24];
    const int k = std::snprintf(t, sizeof t, "%lld", c);
    Numero(saida, std::string_view(t, static_cast<size_t>(k)), n, campo, rps);
}

void Data(std::string& saida, rtl::TDateTime d) {
    int a = 0, m = 0, dia = 0;
    rtl::DecodeDate(d, a, m, dia);
    char t[16];
    // The remainders keep the year to four digits and the month and day to two, so exactly 8
    // characters are there to append and the column count holds. 5 March 2024 gives "20240305".
    std::snprintf(t, sizeof t, "%04d%02d%02d", a % 10000, m % 100, dia % 100);
    saida.append(t, 8);
}

void Hora(std::string& saida, rtl::TDateTime d) {
    int a = 0, m = 0, dia = 0, h = 0, mi = 0, s = 0, ms = 0;
    rtl::DecodeDateTime(d, a, m, dia, h, mi, s, ms);
    char t[16];
    // Same scheme as Data, with 6 characters: 14:05:09 gives "140509". Milliseconds are dropped,
    // as the field has no place for them.
    std::snprintf(t, sizeof t, "%02d%02d%02d", h % 100, mi % 100, s % 100);
    saida.append(t, 6);
}

// The line-break mark of the component replaced by the provider's.
std::string Discriminacao(const std::string& texto, const std::string& quebra, const std::string& marca) {
    // With no mark configured, or none in the text, the text is returned unchanged.
    if (quebra.empty() || texto.find(quebra) == std::string::npos) return texto;
    return rtl::StringReplace(texto, quebra, marca, rtl::rfReplaceAll);
}

// The trimmed text of positions [inicio, inicio + n) (1-based) of a line.
std::string Campo(std::string_view linha, size_t inicio, size_t n) {
    // substr throws when the start lies beyond the text, so a short line yields an empty field
    // here. A field that is only partly there is cut at the end of the line. Positions start at 1:
    // a start of 0 would wrap around in the subtraction below.
    if (inicio > linha.size()) return {};
    return rtl::Trim(linha.substr(inicio - 1, n));
}

rtl::TDateTime DataCampo(std::string_view linha, size_t inicio) {
    const std::string d = Campo(linha, inicio, 8);
    // Anything other than exactly eight digits, a blank field included, gives 0, which the callers
    // read as no date. The check also keeps stoi from throwing on text that is not a number.
    // "20240305" is split into 2024, 03 and 05.
    if (d.size() != 8 || !rtl::IsDigits(d)) return 0;
    return rtl::EncodeDate(std::stoi(d.substr(0, 4)), std::stoi(d.substr(4, 2)), std::stoi(d.substr(6, 2)));
}

rtl::TDateTime HoraCampo(std::string_view linha, size_t inicio) {
    const std::string h = Campo(linha, inicio, 6);
    // Returns just the time of day, which the callers add to the result of DataCampo. A field that
    // is not six digits gives 0, so the date stays at midnight.
    if (h.size() != 6 || !rtl::IsDigits(h)) return 0;
    return rtl::EncodeTime(std::stoi(h.substr(0, 2)), std::stoi(h.substr(2, 2)), std::stoi(h.substr(4, 2)), 0);
}

double NumeroCampo(std::string_view linha, size_t inicio, size_t n, double padrao) {
    const std::string t = Campo(linha, inicio, n);
    // A blank field gives the caller's default, which is how a missing quantity becomes 1 in the
    // type 3 record while a missing amount becomes 0.
    if (t.empty()) return padrao;
    char* fim = nullptr;
    const double v = std::strtod(t.c_str(), &fim);
    // strtod stops at the first character it cannot read, so the number counts only when it
    // reached the end of the text. "12x" therefore gives the default and not 12.
    return fim && *fim == '\0' ? v : padrao;
}

// A value in cents by position (the field's whole part, as before). A number
// beyond what the field's digits can hold (an exponent) is refused.
rtl::Currency CentavosCampo(std::string_view linha, size_t inicio, size_t n) {
    const double v = NumeroCampo(linha, inicio, n, 0);
    // The test is written in the negative so that NaN, for which any comparison is false, is
    // refused together with infinity and huge numbers. The cast to int64_t below would be
    // undefined for those. The largest 15-digit field, 999999999999999, is still below the limit.
    if (!(std::fabs(v) < 1e15))
        throw EREZoDFeException("Valor inválido no arquivo de retorno: '" + Campo(linha, inicio, n) + "'.");
    // The field counts cents, while FromRaw takes the raw unit of Currency, and Scale / 100 is the
    // number of raw units in one cent. Working in integers here avoids a rounding step:
    // "000000000123456" becomes 1234.56.
    return rtl::Currency::FromRaw(static_cast<int64_t>(v) * (rtl::Currency::Scale / 100));
}

// A date-time read by position: year 1-4, month 6-7, day 9-10, hours 12-13,
// minutes 15-16, seconds 18-19, milliseconds 21-23.
rtl::TDateTime DataPosicional(std::string_view t) {
    // The offsets start at 0 here. A part beyond the end of the text is empty and gives 0, so a
    // date without a time reads as midnight. At most four characters are taken at once, so stoi
    // cannot overflow.
    auto parte = [&](size_t i, size_t n) {
        const std::string d = rtl::SomenteNumeros(i < t.size() ? t.substr(i, n) : std::string_view());
        return d.empty() ? 0 : std::stoi(d);
    };
    const int a = parte(0, 4), m = parte(5, 2), d = parte(8, 2);
    // Year, month and day are all needed; if one is missing or zero the result is 0, meaning no
    // date, and EncodeDateTime is not called.
    if (a == 0 || m == 0 || d == 0) return 0;
    return rtl::EncodeDateTime(a, m, d, parte(11, 2), parte(14, 2), parte(17, 2), parte(20, 3));
}

// Every line of a text (CR LF, LF), without its end.
std::vector<std::string_view> Linhas(std::string_view texto) {
    // The lines are views into texto and copy nothing, so the text must stay alive and unchanged
    // while they are used. "a\r\nb" gives "a" and "b". An empty line in the middle is kept as an
    // empty view, which LerArquivo skips.
    std::vector<std::string_view> r;
    size_t i = 0;
    while (i < texto.size()) {
        size_t f = texto.find('\n', i);
        // The last line counts even without a line end. A line end that closes the text adds no
        // empty line after it, since the loop stops when i passes the size.
        if (f == std::string::npos) f = texto.size();
        size_t fim = f;
        if (fim > i && texto[fim - 1] == '\r') --fim;
        r.push_back(texto.substr(i, fim - i));
        i = f + 1;
    }
    return r;
}

}  // namespace barueri

// ---------------------------------------------------------------------------
// The records of one RPS

bool TNFSeW_ISSBarueri::GerarXml() {
    // Writes the records of a single note into ConteudoTxt. ArquivoRemessa and the cancellation do
    // not come through here: they call Escrever directly and append to their own string, so a step
    // added only here would not reach the remittance.
    Configuracao();
    FAlertas.clear();
    LimparDocumento();
    ConteudoTxt.Clear();
    // The records already end in CR LF, so the text list is given the same line end before it
    // receives them.
    ConteudoTxt.LineBreak = "\r\n";
    std::string texto;
    Escrever(texto);
    ConteudoTxt.SetText(texto);
    return true;
}

// Appends to s and does not clear it, which lets ArquivoRemessa chain the notes. A value that does
// not fit a numeric field makes Numero throw, and s then holds half a record, so the callers give
// up the whole text in that case.
void TNFSeW_ISSBarueri::Escrever(std::string& s) {
    using namespace barueri;
    const TNFSe& n = *FNFSe;
    const TDadosServico& sv = n.Servico;
    const TValores& v = sv.Valores;
    const TDadosTomador& t = n.Tomador;
    const std::string& rps = n.IdentificacaoRps.Numero;
    // A type 2 record has 1970 columns plus CR LF, hence 1972. Each of the up to four type 3
    // records has 1 + 2 + 15 columns plus CR LF, hence 20.
    s.reserve(s.size() + 1972 + 4 * 20);
    s += "2RPS  ";
    Texto(s, n.IdentificacaoRps.Serie, 4);
    Espacos(s, 5);
    // These zeros are the first three digits of a ten-position RPS number, of which seven can be
    // used. That agrees with return code 204, which gives 0009999999 as the highest number. RPS
    // 123 is written as "0000000123".
    s += "000";
    Numero(s, rtl::Trim(rps), 7, "Número do RPS", rps);
    Data(s, n.DataEmissaoRps);
    Hora(s, n.DataEmissaoRps);
    // Both branches must write the same width after the letter. The cancellation data take 2 + 7 +
    // 5 + 8 + 180 = 202 columns, and an active RPS leaves the same 202 blank, so the service code
    // starts at column 243 in either case.
    if (n.StatusRps == srCancelado) {
        s += 'C';
        Texto(s, n.CodigoCancelamento, 2);
        Texto(s, n.Numero, 7);
        Texto(s, n.SeriePrestacao, 5);
        Data(s, n.DataEmissao);
        Texto(s, n.MotivoCancelamento, 180);
    } else {
        s += 'E';
        Espacos(s, 202);
    }
    Texto(s, sv.CodigoTributacaoMunicipio, 9);
    s += sv.LocalPrestacao == lpMunicipio ? '1' : '2';
    s += sv.PrestadoEmViasPublicas == snSim ? '1' : '2';
    Endereco(s, sv.Endereco);
    const int quantidade = sv.ItemServico.Count() >= 2 ? static_cast<int>(std::trunc(sv.ItemServico[0].Quantidade)) : 1;
    Numero(s, std::to_string(quantidade), 6, "Quantidade", rps);
    Valor(s, v.ValorServicos, 15, "Valor do Serviço", rps);
    Espacos(s, 5);
    Valor(s, v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll, 15, "Valor Total das Retenções", rps);
    const std::string documento = rtl::SomenteNumeros(t.IdentificacaoTomador.CpfCnpj);
    // The taker counts as Brazilian from 11 digits up, the length of a CPF; fewer digits, or none,
    // mark a foreign one. The digits are counted after punctuation has been removed, so a
    // formatted number gives the same answer.
    const bool brasileiro = documento.size() >= 11;
    s += brasileiro ? '2' : '1';
    // The country is that of a foreign taker: a Brazilian one's register
    // often carries Brazil's four-digit code, which the three positions
    // cannot hold and the city does not ask for.
    if (!brasileiro && t.Endereco.CodigoPais > 0)
        Numero(s, std::to_string(t.Endereco.CodigoPais), 3, "País do Tomador", rps);
    else
        Espacos(s, 3);
    // A fixed "2", service not exported, as the text of return code 235 lists the values. It
    // stands between the country and the document type and must stay even though it never varies.
    s += '2';
    // More than 11 digits means a CNPJ, "2"; otherwise "1" is written, also for a foreign taker
    // without a document.
    s += documento.size() > 11 ? '2' : '1';
    // Called for its exception: more than 14 digits can never fit, so Numero throws here. Without
    // it the unsigned subtraction in the next line would wrap and ask for an enormous run of
    // spaces.
    if (documento.size() > 14) Numero(s, documento, 14, "CPF/CNPJ do Tomador", rps);
    // Unlike the numeric fields, the document is filled with blanks on the left and not with
    // zeros, so a CPF of 11 digits follows three spaces and an absent document gives 14.
    Espacos(s, 14 - documento.size());
    s += documento;
    Texto(s, t.RazaoSocial, 60);
    Endereco(s, t.Endereco);
    Texto(s, t.Contato.Email, 152);
    Espacos(s, 36);
    // The line-break mark is replaced before the text is cut to 1000 characters, so the cut works
    // on the final text and cannot split the configured mark. This field ends at column 1970, the
    // end of the record.
    Texto(s, Discriminacao(sv.Discriminacao, FOpcoes.QuebradeLinha, FProvedor->ConfigGeral().SeparadorLinhas), 1000);
    s += "\r\n";
    // The codes follow the list in return code 301: 01 for IRRF, 02 for PIS/PASEP, 03 for COFINS
    // and 04 for CSLL. LerArquivo uses the same four codes when it reads the type 4 records back.
    struct TRetido {
        const char* Codigo;
        TnfseSimNao Retido;
        rtl::Currency Valor;
    } retidos[] = {{"01", v.RetidoIr, v.ValorIr},
                   {"02", v.RetidoPis, v.ValorPis},
                   {"03", v.RetidoCofins, v.ValorCofins},
                   {"04", v.RetidoCsll, v.ValorCsll}};
    for (const TRetido& r : retidos) {
        // A tax gets its record only when it is marked as withheld and above zero, because the
        // city refuses a withheld value of zero with code 302. An IRRF of 15.00 gives "301"
        // followed by "000000000001500".
        if (r.Retido != snSim || r.Valor <= 0) continue;
        s += '3';
        s += r.Codigo;
        Valor(s, r.Valor, 15, "Valor Retido", rps);
        s += "\r\n";
    }
}

// ---------------------------------------------------------------------------
// Reading a return file or an NFS-e

bool TNFSeR_ISSBarueri::LerXml() {
    // This is the mark Escrever puts in place of line breaks, so reading has to work with the same
    // one. It is set before either reader runs.
    SeparadorLinhas = FProvedor->ConfigGeral().SeparadorLinhas;
    if (Arquivo.empty()) throw EREZoDFeException("Arquivo XML não carregado.");
    CarregarTabServicos();
    // The target is emptied first, so nothing of an earlier reading survives in fields the new
    // document lacks. tpXML is set after this so that the clearing cannot undo it.
    FNFSe->Clear();
    tpXML = txmlNFSe;
    FNFSe->tpXML = txmlNFSe;
    // The form is recognised by these tags alone; whatever lacks both is read by column.
    // LerRespostaConsultaLoteRps relies on this, since it may hand over either the XML or the
    // plain return file.
    if (Arquivo.find("<ConsultarNfeServPrestadoResposta") != std::string::npos ||
        Arquivo.find("<CompNfe") != std::string::npos) {
        Arquivo = NormatizarXml(Arquivo);
        const xml::TXmlDocument d = xml::TXmlDocument::Parse(Arquivo);
        if (d.Root().IsNull()) throw EREZoDFeException("Arquivo XML vazio.");
        LerXmlNfse(d.Root());
    } else {
        // A return file is read as it came: the XML normalisation would
        // move the fields after an "&".
        LerArquivo(Arquivo);
    }
    return true;
}

// Fills one note from a return file, choosing by the first character of each line. There is a
// single target, so a second type 2 record would overwrite the first, whereas each type 3 record
// adds an item. Unknown types, such as the closing 9, are passed over.
void TNFSeR_ISSBarueri::LerArquivo(const std::string& texto) {
    using namespace barueri;
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    TDadosServico& s = n.Servico;
    TValores& v = s.Valores;
    bool ok = true;
    for (std::string_view l : Linhas(texto)) {
        if (l.empty()) continue;
        switch (l[0]) {
            case '1': {
                // What follows "PMB002" in the header is the remittance identification, taken as
                // the RPS number for the time being. A type 2 record further down replaces it with
                // its own number from columns 55 to 64.
                const size_t k = l.find("PMB002");
                if (k != std::string::npos)
                    n.IdentificacaoRps.Numero = rtl::Trim(rtl::StringReplace(l.substr(k), "PMB002", "", {}));
                n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Campo(l, 2, 7);
                break;
            }
            case '2': {
                // Columns 2 to 6, the series of the NFS-e, are not read here;
                // LerRespostaConsultaLoteRps takes them into SerieNota. The two methods share the
                // other columns of this record, so a change of layout concerns both.
                n.Numero = Campo(l, 7, 6);
                n.DataEmissao = DataCampo(l, 13);
                if (!Campo(l, 21, 6).empty()) n.DataEmissao += HoraCampo(l, 21);
                n.CodigoVerificacao = Campo(l, 27, 24);
                n.IdentificacaoRps.Serie = Campo(l, 51, 4);
                n.IdentificacaoRps.Numero = Campo(l, 55, 10);
                n.TipoTributacaoRPS = p.StrToTipoTributacaoRPS(ok, Campo(l, 65, 1));
                // Only an "S" means withheld ISS, and only a "C" in the next column means
                // cancelled. Any other content, a blank included, gives the normal value.
                v.IssRetido = Campo(l, 66, 1) == "S" ? stRetencao : stNormal;
                n.SituacaoNfse = Campo(l, 67, 1) == "C" ? snCancelado : snNormal;
                // A date in columns 68 to 75 marks the cancellation as confirmed. This is separate
                // from the status letter in column 67, so the two are set independently.
                if (!Campo(l, 68, 8).empty()) {
                    n.NfseCancelamento.Sucesso = true;
                    n.NfseCancelamento.DataHora = DataCampo(l, 68);
                }
                TDadosTomador& t = n.Tomador;
                t.IdentificacaoTomador.CpfCnpj = Campo(l, 94, 14);
                t.RazaoSocial = Campo(l, 108, 100);
                t.Endereco.Endereco = Campo(l, 208, 100);
                t.Endereco.Numero = Campo(l, 308, 9);
                t.Endereco.Complemento = Campo(l, 317, 20);
                t.Endereco.Bairro = Campo(l, 337, 40);
                t.Endereco.xMunicipio = Campo(l, 377, 40);
                t.Endereco.UF = Campo(l, 417, 2);
                t.Endereco.CEP = Campo(l, 419, 8);
                t.Endereco.xPais = Campo(l, 427, 50);
                t.Contato.Email = Campo(l, 477, 152);
                // The last field covers columns 629 to 1628. The record is thus shorter than the
                // 1972 that LerRespostaConsultaLoteRps demands of a line with error codes, which
                // is how the two kinds of type 2 line are told apart.
                s.Discriminacao = RestaurarQuebras(Campo(l, 629, 1000));
                break;
            }
            case '3': {
                TItemServicoCollectionItem& it = s.ItemServico.New();
                it.Quantidade = NumeroCampo(l, 2, 6, 1);
                const std::string descricao = Campo(l, 8, 60);
                it.Descricao = RestaurarQuebras(descricao);
                s.DescricaoServico = descricao;
                it.CodigoItem = Campo(l, 68, 9);
                // The service code goes into CodigoMunicipio as well; LerXmlNfse puts its
                // CodigoServico there too, so both readers leave the code in the same place.
                s.CodigoMunicipio = it.CodigoItem;
                it.ValorUnitario = CentavosCampo(l, 77, 15);
                // The four positions hold the rate in hundredths: "0500" gives 5.00 and "0250"
                // gives 2.50. The rate of the note is set from each item in turn, so with several
                // items the last one stays.
                it.Aliquota = NumeroCampo(l, 92, 4, 0) / 100;
                v.Aliquota = it.Aliquota;
                it.ValorTotal = it.ValorUnitario * it.Quantidade;
                if (v.IssRetido == stRetencao) v.ValorIssRetido = it.ValorISS;
                break;
            }
            case '4': {
                // The withheld values are stored on the first item, so there must be one. A type 4
                // record ahead of any type 3 is refused instead of indexing an empty collection.
                if (s.ItemServico.Count() == 0)
                    throw EREZoDFeException("Registro tipo 4 do arquivo de retorno sem registro tipo 3 antes dele.");
                TItemServicoCollectionItem& primeiro = s.ItemServico[0];
                const std::string codigo = Campo(l, 2, 2);
                const rtl::Currency valor = CentavosCampo(l, 4, 15);
                // Each withheld tax is stored twice, in the totals of the note and on its first
                // item. Values are replaced and not added up, so if a code is repeated the last
                // record counts.
                if (codigo == "01") {
                    v.ValorIr = valor;
                    primeiro.vRetIR = valor;
                } else if (codigo == "02") {
                    v.ValorPis = valor;
                    primeiro.vRetPISPASEP = valor;
                } else if (codigo == "03") {
                    v.ValorCofins = valor;
                    primeiro.vRetCOFINS = valor;
                } else if (codigo == "04") {
                    v.ValorCsll = valor;
                    primeiro.vRetCSLL = valor;
                } else {
                    primeiro.ValorTotal = valor;
                }
                break;
            }
            default: break;
        }
    }
}

void TNFSeR_ISSBarueri::LerXmlNfse(const xml::TXmlNode& raiz) {
    using barueri::DataPosicional;
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    bool ok = true;
    // Two layouts lead to the same content: the answer with ListaNfeServPrestado, and a CompNfe
    // element with Nfe/InfNFe inside. The steps below work on either, with a second name tried
    // where the two differ.
    xml::TXmlNode no;
    if (!raiz.Child("ListaNfeServPrestado").IsNull())
        no = raiz.Child("ListaNfeServPrestado").Child("CompNfeServPrestado").Child("NfeServPrestado").Child(
            "InfNfeServPrestado");
    else
        no = raiz.Child("Nfe").Child("InfNFe");
    if (no.IsNull()) throw EREZoDFeException("Arquivo XML sem a NFS-e.");
    // For elements a note cannot do without: it throws with the name of the missing one, so the
    // reading stops there. Optional elements are read with Child and a test for null instead.
    auto exigir = [](const xml::TXmlNode& pai, std::string_view nome) {
        const xml::TXmlNode f = pai.Child(nome);
        if (f.IsNull()) throw EREZoDFeException("Elemento " + std::string(nome) + " não encontrado.");
        return f;
    };
    // Normal is the starting assumption; the cancellation block at the end changes it if needed.
    n.SituacaoNfse = snNormal;
    n.Numero = Texto(no, "NumeroNfe");
    n.SeriePrestacao = Texto(no, "SerieNfe");
    n.CodigoVerificacao = Texto(no, "CodigoVerificacao");
    n.DataEmissao = DataPosicional(Texto(no, "DataEmissao"));

    const xml::TXmlNode prestador = exigir(no, "PrestadorServico");
    TDadosPrestador& pr = n.Prestador;
    pr.RazaoSocial = Texto(prestador, "RazaoSocial");
    const xml::TXmlNode idp = exigir(prestador, "IdentificacaoPrestador");
    pr.IdentificacaoPrestador.InscricaoMunicipal = Texto(idp, "InscricaoMunicipal");
    if (!idp.Child("CpfCnpj").IsNull()) pr.IdentificacaoPrestador.CpfCnpj = Texto(idp.Child("CpfCnpj"), "Cnpj");
    const xml::TXmlNode ep = exigir(prestador, "Endereco");
    pr.Endereco.Endereco = Texto(ep, "Endereco");
    pr.Endereco.Numero = Texto(ep, "NumeroEndereco");
    pr.Endereco.Bairro = Texto(ep, "Bairro");
    pr.Endereco.CEP = Texto(ep, "Cep");
    pr.Endereco.UF = Texto(ep, "Uf");
    pr.Endereco.xMunicipio = Texto(ep, "Cidade");

    xml::TXmlNode declaracao = no.Child("DeclaracaoServicoPrestado").Child("InfDeclaracaoServicoPrestado");
    // The declaration comes under either of two pairs of names. The second is tried only when the
    // first is absent, and the error mentions just the first name even if neither is found.
    if (declaracao.IsNull()) declaracao = no.Child("DeclaracaoPrestacaoServico").Child("InfDeclaracaoPrestacaoServico");
    if (declaracao.IsNull()) throw EREZoDFeException("Elemento InfDeclaracaoServicoPrestado não encontrado.");
    n.Competencia = DataPosicional(Texto(declaracao, "Competencia"));
    const xml::TXmlNode rps = exigir(declaracao, "Rps");
    n.DataEmissaoRps = DataPosicional(Texto(rps, "DataEmissao"));
    n.IdentificacaoRps.Tipo = trRPS;
    const xml::TXmlNode idr = exigir(rps, "IdentificacaoRps");
    n.IdentificacaoRps.Numero = Texto(idr, "Numero");
    n.IdentificacaoRps.Serie = Texto(idr, "Serie");

    xml::TXmlNode servico = declaracao.Child("ServicoPrestado");
    if (servico.IsNull()) servico = exigir(declaracao, "Servico");
    TDadosServico& s = n.Servico;
    s.CodigoMunicipio = Texto(servico, "CodigoServico");
    s.DescricaoServico = RestaurarQuebras(Texto(servico, "DescricaoServico"));
    s.Discriminacao = RestaurarQuebras(Texto(servico, "Discriminacao"));
    n.InformacoesComplementares = Texto(servico, "ObservacaoLocalTributado");
    s.Valores.IssRetido = p.StrToIssRetido(ok, std::to_string(Inteiro(servico, "IssRetido")));
    xml::TXmlNode valores = servico.Child("ValoresServicoPrestado");
    // Some documents hold the amounts in an element of their own and others directly in the
    // service element. Pointing valores at the service lets the same reads serve both.
    if (valores.IsNull()) valores = servico;
    TValores& v = s.Valores;
    v.ValorIss = Moeda(valores, "ValorIss");
    v.Aliquota = Decimal(valores, "Aliquota");
    v.ValorServicos = Moeda(valores, "ValorServicos");
    v.ValorPis = Moeda(valores, "ValorPis");
    v.ValorCofins = Moeda(valores, "ValorCofins");
    v.ValorIr = Moeda(valores, "ValorIr");
    v.ValorCsll = Moeda(valores, "ValorCsll");
    v.ValorTotalTributos = Moeda(valores, "ValTotTributos");
    v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    const xml::TXmlNode fatura = servico.Child("Fatura");
    // The invoice is optional, and only when it is present does the note get a payment form and
    // one instalment.
    if (!fatura.IsNull()) {
        n.FormaPagamento = Inteiro(fatura, "FormaPagamentoFatura");
        TParcelasCollectionItem& parcela = n.CondicaoPagamento.Parcelas.New();
        parcela.Parcela = Texto(fatura, "NumeroFatura");
        parcela.Valor = Moeda(fatura, "ValorFatura");
    }
    const xml::TXmlNode tomador = exigir(declaracao, "TomadorServico");
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(tomador, "RazaoSocial");
    const xml::TXmlNode idt = exigir(tomador, "IdentificacaoTomador");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(idt, "InscricaoMunicipal");
    const xml::TXmlNode doc = idt.Child("CpfCnpj");
    if (!doc.IsNull()) {
        t.IdentificacaoTomador.CpfCnpj = Texto(doc, "Cnpj");
        // A taker is a company or a person, so the CPF is used when no CNPJ text was found. If the
        // CpfCnpj element is missing altogether, the document stays as Clear left it.
        if (t.IdentificacaoTomador.CpfCnpj.empty()) t.IdentificacaoTomador.CpfCnpj = Texto(doc, "Cpf");
    }
    t.Contato.Email = Texto(exigir(tomador, "Contato"), "Email");
    const xml::TXmlNode et = exigir(tomador, "Endereco");
    t.Endereco.Endereco = Texto(et, "Endereco");
    t.Endereco.Numero = Texto(et, "NumeroEndereco");
    t.Endereco.Complemento = Texto(et, "ComplementoEndereco");
    t.Endereco.Bairro = Texto(et, "Bairro");
    t.Endereco.CEP = Texto(et, "Cep");
    t.Endereco.UF = Texto(et, "Uf");
    t.Endereco.xMunicipio = Texto(et, "Cidade");
    n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(declaracao, "RegimeEspecialTributacao"));

    const xml::TXmlNode vn = exigir(no, "ValoresNfe");
    // ValoresNfe is read after the service values on purpose of order: its rate and ISS replace
    // those taken from the declaration above. Moving this block up would let the declared figures
    // win.
    v.BaseCalculo = Moeda(vn, "BaseCalculo");
    v.Aliquota = Decimal(vn, "Aliquota");
    v.ValorIss = Moeda(vn, "ValorIss");
    v.ValorLiquidoNfse = Moeda(vn, "ValorLiquidoNfe");
    // The total is derived and not read, so it must come after ValorServicos has been filled.
    v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;

    const xml::TXmlNode canc = no.Child("CancelamentoNFe");
    if (!canc.IsNull()) {
        n.NfseCancelamento.Sucesso = false;
        const std::string data = Texto(canc, "DataCancelamento");
        // The cancellation element alone proves nothing: the note counts as cancelled only when
        // the element has a date. With an empty date, Sucesso stays false and the status stays
        // normal.
        if (!data.empty()) {
            n.NfseCancelamento.Sucesso = true;
            n.NfseCancelamento.DataHora = DataPosicional(data);
            n.MotivoCancelamento = Texto(canc, "MotivoCancelamento");
            n.SituacaoNfse = snCancelado;
        }
    }
    ObterLink();
}

// ---------------------------------------------------------------------------
// The transport

namespace {

// Maps the provider's services to the city's operations. The first argument of each override, the
// header, is not used; the second is the document built by the MontarPedido methods. All of them
// go through Chamar, which differs only in the operation name.
class TREZoNFSeXWebserviceISSBarueri : public TREZoNFSeXWebserviceSoap12 {
public:
    TREZoNFSeXWebserviceISSBarueri(TREZoNFSeX* c, std::string mime, std::string metodo, std::string url,
                                   TServicoNFSe s, std::string nameSpace)
        : TREZoNFSeXWebserviceSoap12(c, std::move(mime), std::move(metodo), std::move(url), s),
          FNameSpace(std::move(nameSpace)) {}

    std::string Recepcionar(const std::string&, const std::string& m) override { return Chamar("NFeLoteEnviarArquivo", m); }
    // A cancellation is also a remittance file, one whose RPS has status "C", so it goes to the
    // same operation as Recepcionar and is answered with a protocol.
    std::string CancelarNFSe(const std::string&, const std::string& m) override {
        return Chamar("NFeLoteEnviarArquivo", m);
    }
    std::string ConsultarSituacao(const std::string&, const std::string& m) override {
        return Chamar("NFeLoteStatusArquivo", m);
    }
    std::string ConsultarLote(const std::string&, const std::string& m) override {
        return Chamar("NFeLoteBaixarArquivo", m);
    }
    std::string ConsultarNFSeServicoTomado(const std::string&, const std::string& m) override {
        return Chamar("ConsultaNFeRecebidaPeriodo", m);
    }

    // The reply document inside the result element: its first element, or
    // its text when the city sends the document escaped.
    std::string LocalizarResultado(const std::string& resposta, const TListaNomes& nomes) override {
        const std::string r = TREZoNFSeXWebservice::LocalizarResultado(resposta, nomes);
        try {
            const xml::TXmlDocument d = xml::TXmlDocument::Parse(r);
            const xml::TXmlNode raiz = d.Root();
            // If the root is not the expected result element, the base class has already returned
            // the inner document and nothing more is unwrapped. nomes must not be empty, and
            // Chamar passes exactly one name.
            if (raiz.IsNull() || raiz.LocalName() != nomes.front()) return r;
            const xml::TXmlNode filho = raiz.FirstChild();
            // A child element is returned as a document of its own. Without one, the text of the
            // element is the document that came escaped, and its XML declaration is removed.
            return filho.IsNull() ? RemoverDeclaracaoXml(rtl::Trim(raiz.Text())) : filho.StandaloneXml();
        } catch (const std::exception&) {
            // A result that does not parse as XML is passed on unchanged instead of being lost
            // here.
            return r;
        }
    }

private:
    // The operation name is used three times: as the body element, at the end of the SOAP action
    // and, with "Result" added, as the element to look for in the reply. "NFeLoteStatusArquivo" is
    // thus answered in "NFeLoteStatusArquivoResult". The message goes inside CDATA, so its tags
    // are not part of the envelope's own structure.
    std::string Chamar(const std::string& operacao, const std::string& mensagem) {
        DadosMsg = mensagem;
        const std::string corpo = Elemento("nfe:" + operacao, "<nfe:VersaoSchema>1</nfe:VersaoSchema>" +
                                                                  Elemento("nfe:MensagemXML", Carregar(mensagem, cgCDATA)));
        return Executar(JuntarUrl(FNameSpace, "/" + operacao), corpo, {operacao + "Result"}, {DeclaracaoNS("nfe", FNameSpace)});
    }

    std::string FNameSpace;
};

}  // namespace

// ---------------------------------------------------------------------------
// The provider

void TREZoNFSeProviderISSBarueri::Configuracao() {
    // The base settings come first because the lines below override some of them; called last,
    // they could undo the city's values.
    TREZoNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    // Escrever writes this mark where a description has a line break, since a real break would end
    // the fixed-width record early.
    g.SeparadorLinhas = "|";
    g.Identificador.clear();
    g.UseCertificateHTTP = true;
    g.ModoEnvio = mdLoteAssincrono;
    g.ConsultaNFSeAposCancelar = false;
    g.FormatoArqRps = 2;
    // The same limit as in return code 700, which refuses a file with more than 1000 RPS.
    g.MaxRpsLote = 1000;
    TServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarServicoTomado = s.CancelarNfse = true;
    g.Particularidades.PermiteMaisDeUmServico = true;
    TConfigMsgDados& m = FConfigMsgDados;
    m.Prefixo = "nfe";
    SetXmlNameSpace(NameSpace());
    m.LoteRps.DocElemento = "NFeLoteEnviarArquivo";
    m.ConsultarSituacao.DocElemento = "NFeLoteStatusArquivo";
    m.ConsultarLote.DocElemento = "NFeLoteBaixarArquivo";
    m.ConsultarNFSe.DocElemento = "ConsultaNFeRecebidaPeriodo";
    m.GerarNSLoteRps = m.GerarPrestadorLoteRps = m.UsarNumLoteConsLote = false;
    // Nothing is signed and nothing validated.
    SchemasDisponiveis = false;
}

std::string TREZoNFSeProviderISSBarueri::NameSpace() const {
    // A namespace key names the whole namespace; an address gives its host.
    const std::string host = proprio::HostNameSpace(*this);
    // With no namespace key for the current environment, what HostNameSpace gives is only the host
    // and "/nfe" is added. With a key, the value is complete and stays as it is. The result serves
    // the messages and the SOAP action alike, so both follow a change here.
    return XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)).empty() ? JuntarUrl(host, "/nfe") : host;
}

std::unique_ptr<TNFSeWClass> TREZoNFSeProviderISSBarueri::NovoEscritorXml(TNFSe& nfse) {
    return TNFSeWClass::Criar<TNFSeW_ISSBarueri>(*this, nfse);
}

std::unique_ptr<TNFSeRClass> TREZoNFSeProviderISSBarueri::NovoLeitorXml(TNFSe& nfse) {
    return TNFSeRClass::Criar<TNFSeR_ISSBarueri>(*this, nfse);
}

std::unique_ptr<TREZoNFSeXWebservice> TREZoNFSeProviderISSBarueri::NovoWebservice(TServicoNFSe servico) {
    const std::string url = GetURLServico(servico);
    // The transport is not created for a service without an address in the current environment, so
    // the failure shows before anything is sent.
    if (url.empty()) throw EREZoDFeException("ERR_SEM_URL");
    return std::make_unique<TREZoNFSeXWebserviceISSBarueri>(&Componente(), "application/soap+xml", "POST", url,
                                                            servico, NameSpace());
}

// ----- Codes

namespace {

// One table for both directions and for the description, so a new status needs only one entry. The
// codes are those of SituacaoArq in the status reply; "1" is the one LerRespostaConsultaLoteRps
// sets itself once an NFS-e has arrived.
constexpr TCodigoMembro SituacoesBarueri[] = {{sLoteNaoProcessado, "-2", "Aguardando Processamento"},
                                              {sLoteEmProcessamento, "-1", "Em Processamento"},
                                              {sLoteValidado, "0", "Arquivo Validado"},
                                              {sLoteImportado, "1", "Arquivo Importado"},
                                              {sLoteProcessadoErro, "2", "Arquivo com Erros"}};
// The codes of column 65 in the type 2 return record, where LerArquivo reads them. The
// descriptions are empty, as only codes and values are converted.
constexpr TCodigoMembro TributacoesBarueri[] = {{ttTribnoMun, "1", ""},
                                                {ttTribforaMun, "2", ""},
                                                {ttTribnoMunIsento, "3", ""},
                                                {ttTribnoMunSuspensa, "4", ""}};

}  // namespace

std::string TREZoNFSeProviderISSBarueri::SituacaoLoteRpsToStr(TSituacaoLoteRps v) {
    return CodigoDoValor(SituacoesBarueri, v);
}
TSituacaoLoteRps TREZoNFSeProviderISSBarueri::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
    // A code outside the table is given sLoteNaoProcessado as its fallback, with ok there to tell
    // the difference. The caller in this provider does not look at ok.
    return static_cast<TSituacaoLoteRps>(ValorDoCodigo(SituacoesBarueri, s, sLoteNaoProcessado, ok));
}
std::string TREZoNFSeProviderISSBarueri::SituacaoLoteRpsToDescricao(TSituacaoLoteRps v) {
    return DescricaoDoValor(SituacoesBarueri, v);
}
std::string TREZoNFSeProviderISSBarueri::TipoTributacaoRPSToStr(TTipoTributacaoRPS v) {
    return CodigoDoValor(TributacoesBarueri, v);
}
TTipoTributacaoRPS TREZoNFSeProviderISSBarueri::StrToTipoTributacaoRPS(bool& ok, std::string_view s) {
    return static_cast<TTipoTributacaoRPS>(ValorDoCodigo(TributacoesBarueri, s, ttTribnoMun, ok));
}

// ----- The remittance

std::string TREZoNFSeProviderISSBarueri::IdentificacaoRemessa() const {
    // The first note decides for the whole file. A cancelled one gets a time stamp of 8 date
    // digits and 3 of milliseconds, just the 11 positions of the header field; another uses its
    // own identification or, if that is empty, its RPS number. The city refuses an identification
    // it has seen before with code 102.
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    if (notas.Count() == 0) return {};
    const TNFSe& n = notas[0].NFSe();
    if (n.StatusRps == srCancelado) return rtl::FormatDateTime("yyyymmddzzz", rtl::Now());
    return rtl::Trim(n.IdentificacaoRemessa.empty() ? n.IdentificacaoRps.Numero : n.IdentificacaoRemessa);
}

// Builds the file in one string: the header, the records of each note and the footer. It also
// fills XmlRps of each note, so it has to run before SalvarXmlRps. An exception from a value that
// does not fit leaves the file unfinished, and the caller turns it into an error.
std::string TREZoNFSeProviderISSBarueri::ArquivoRemessa() {
    using namespace barueri;
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    const int n = notas.Count();
    const std::string id = IdentificacaoRemessa();
    std::string arquivo;
    arquivo.reserve(static_cast<size_t>(n) * 2000 + 80);
    arquivo += '1';
    Texto(arquivo, FAOwner->Configuracoes().Geral().Emitente.InscMun, 7);
    arquivo += "PMB002";
    // The identification stands in for the RPS number in the error text too, since the header
    // belongs to no single RPS. The header ends up with 1 + 7 + 6 + 11 = 25 columns.
    Numero(arquivo, id, 11, "Identificação da Remessa", id);
    arquivo += "\r\n";
    rtl::Currency servicos, retencoes;
    for (int i = 0; i < n; ++i) {
        TNotaFiscal& nota = notas[i];
        TNFSe& nfse = nota.NFSe();
        std::unique_ptr<TNFSeWClass> w = NovoEscritorXml(nfse);
        // The mark must be set before Escrever runs, because that is when descriptions have their
        // breaks replaced.
        w->GetOpcoes().QuebradeLinha = FAOwner->Configuracoes().WebServices().QuebradeLinha;
        const size_t inicio = arquivo.size();
        // The cast relies on NovoEscritorXml creating exactly this class. If that factory ever
        // returns another writer, this line and the one in the cancellation must change with it.
        static_cast<TNFSeW_ISSBarueri&>(*w).Escrever(arquivo);
        // Keeps the note's own part of the file: from the length before Escrever to the end,
        // without the header or the records of other notes.
        nota.XmlRps.assign(arquivo, inicio, std::string::npos);
        const TValores& v = nfse.Servico.Valores;
        servicos += v.ValorServicos;
        retencoes += v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll;
    }
    arquivo += '9';
    Texto(arquivo, std::to_string(n + 2), 7);
    Valor(arquivo, servicos, 15, "Valor Total dos Serviços", id);
    Valor(arquivo, retencoes, 15, "Valor Total das Retenções", id);
    arquivo += "\r\n";
    return arquivo;
}

// Wraps conteudo in the root element with the city's namespace. conteudo is inserted as it is, so
// it must already be well-formed XML. When contribuinte is true the issuer's registration and tax
// number come first; the query for services taken passes false and names the parties itself.
std::string TREZoNFSeProviderISSBarueri::Mensagem(std::string_view raiz, const std::string& conteudo,
                                                  bool contribuinte) const {
    const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
    std::string m = "<" + std::string(raiz) + " xmlns=\"" + xml::EscapeAttribute(NameSpace()) + "\">";
    if (contribuinte) m += proprio::Tag("InscricaoMunicipal", e.InscMun) + proprio::Tag("CPFCNPJContrib", e.CNPJ);
    return m + conteudo + "</" + std::string(raiz) + ">";
}

void TREZoNFSeProviderISSBarueri::MontarPedidoEmite(TNFSeEmiteResponse& r) {
    if (!ConferirLote(r)) return;
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    // Only notes without a batch number receive the one of this sending; a number already present
    // is kept.
    for (int i = 0; i < notas.Count(); ++i)
        if (notas[i].NFSe().NumeroLote.empty()) notas[i].NFSe().NumeroLote = r.NumeroLote;
    std::string arquivo;
    try {
        arquivo = ArquivoRemessa();
    } catch (const std::exception& e) {
        // Typically a number too long for its columns, reported by Numero with the field and the
        // RPS. ArquivoEnvio stays unset, as a part of a file must not be sent.
        r.Erros.Adicionar("X006", e.what());
        return;
    }
    // Saved only after the whole file has been built, since ArquivoRemessa is what fills XmlRps.
    // If one note fails, none is saved.
    for (int i = 0; i < notas.Count(); ++i) SalvarXmlRps(notas[i]);
    r.ArquivoEnvio = Mensagem("NFeLoteEnviarArquivo",
                              proprio::Tag("NomeArquivoRPS", "Rps-0" + IdentificacaoRemessa() + ".txt") +
                                  "<ApenasValidaArq>false</ApenasValidaArq>" +
                                  proprio::Tag("ArquivoRPSBase64", rtl::Base64Encode(arquivo)));
}

void TREZoNFSeProviderISSBarueri::LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r,
                                                    std::string_view, std::string_view) {
    const xml::TXmlNode lista = raiz.Child("ListaMensagemRetorno");
    if (lista.IsNull()) return;
    // "OK200" is the city's code for success and arrives in the same element as the errors, so it
    // must not be recorded: the callers set Sucesso from whether Erros is empty. The two name
    // parameters are ignored, as the element names are fixed here.
    const std::string codigo = TNFSeRClass::Texto(lista, "Codigo");
    if (codigo == "OK200") return;
    r.Erros.Adicionar(codigo, TNFSeRClass::Texto(lista, "Mensagem"), TNFSeRClass::Texto(lista, "Correcao"));
}

// Common to sending and cancelling, since both get the receipt of the same operation. The protocol
// says only that the file was received; the outcome for the notes comes later, through the status
// query and the download.
void TREZoNFSeProviderISSBarueri::LerProtocolo(TNFSeWebserviceResponse& r) {
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        LerListaMensagens(raiz, r, {}, {});
        r.Sucesso = r.Erros.Empty();
        r.Data = rtl::Now();
        r.Protocolo = TNFSeRClass::Texto(raiz, "ProtocoloRemessa");
    });
}

void TREZoNFSeProviderISSBarueri::LerRespostaEmite(TNFSeEmiteResponse& r) { LerProtocolo(r); }

// Needs the ProtocoloRemessa that LerProtocolo stored. Without it no message is built and the
// error says so.
void TREZoNFSeProviderISSBarueri::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
    if (r.Protocolo.empty()) {
        r.Erros.Adicionar(erros::Protocolo);
        return;
    }
    r.ArquivoEnvio = Mensagem("NFeLoteStatusArquivo", proprio::Tag("ProtocoloRemessa", r.Protocolo));
}

void TREZoNFSeProviderISSBarueri::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        LerListaMensagens(raiz, r, {}, {});
        r.Sucesso = r.Erros.Empty();
        const xml::TXmlNode lista = raiz.Child("ListaNfeArquivosRPS");
        // Without the list there is no status to read, so the answer counts as empty and Sucesso
        // is taken back, even if no error message came with it.
        if (lista.IsNull()) {
            r.Erros.Adicionar(erros::XmlVazio);
            r.Sucesso = false;
            return;
        }
        r.Data = barueri::DataPosicional(TNFSeRClass::Texto(lista, "DataEnvioArq"));
        r.NumeroRps = TNFSeRClass::Texto(lista, "CodigoRemessa");
        // From here on Protocolo no longer holds the remittance protocol but the name of the
        // return file. MontarPedidoConsultaLoteRps sends exactly this value as NomeArqRetorno, so
        // the status query has to come before the download.
        r.Protocolo = TNFSeRClass::Texto(lista, "NomeArqRetorno");
        r.Situacao = TNFSeRClass::Texto(lista, "SituacaoArq");
        bool ok = true;
        r.DescSituacao = SituacaoLoteRpsToDescricao(StrToSituacaoLoteRps(ok, r.Situacao));
    });
}

// Expects in Protocolo the return file name from the status query, not the protocol received on
// sending. An empty value ends in an error and no message.
void TREZoNFSeProviderISSBarueri::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    if (r.Protocolo.empty()) {
        r.Erros.Adicionar(erros::Protocolo);
        return;
    }
    r.ArquivoEnvio = Mensagem("NFeLoteBaixarArquivo", proprio::Tag("NomeArqRetorno", r.Protocolo));
}

namespace {

// Base64 of the alphabet only, its length a multiple of 4, at most two "=" at its end.
bool Base64Valido(std::string_view t) {
    if (t.empty() || t.size() % 4 != 0) return false;
    // Counts the equals signs at the end, so that the check below covers only the characters
    // before them; one further inside fails there. "QUI=" passes, while "QUJ" fails on its length
    // and "====" on having four signs.
    size_t iguais = 0;
    while (iguais < t.size() && t[t.size() - 1 - iguais] == '=') ++iguais;
    if (iguais > 2) return false;
    for (size_t i = 0; i < t.size() - iguais; ++i) {
        const char c = t[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'))
            return false;
    }
    return true;
}

}  // namespace

void TREZoNFSeProviderISSBarueri::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    using namespace barueri;
    // Decides between three outcomes: no usable file, a file that echoes the remittance with error
    // codes, or one that brings the NFS-e. Only the last goes on to fill the result fields and
    // load a note.
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        LerListaMensagens(raiz, r, {}, {});
        r.Sucesso = r.Erros.Empty();
        const std::string base64 = rtl::Trim(TNFSeRClass::Texto(raiz, "ArquivoRPSBase64"));
        if (!Base64Valido(base64)) {
            r.Erros.Adicionar(erros::XmlVazio);
            r.Sucesso = false;
            return;
        }
        // linhas holds views into this string, so it must stay alive and unaltered to the end of
        // the method. The text that may be replaced further down is therefore a separate copy.
        const std::string arquivo = rtl::Base64Decode(base64);
        const std::vector<std::string_view> linhas = Linhas(arquivo);
        for (std::string_view l : linhas) {
            // Only a remittance record sent back with codes after column 1970 is this long. The
            // records of an NFS-e are shorter and are skipped, so their text is never mistaken for
            // codes.
            if (l.size() < 1972 || (l[0] != '1' && l[0] != '2' && l[0] != '3' && l[0] != '9')) continue;
            // Codes may be separated by spaces or semicolons, so spaces are turned into semicolons
            // before the split. "204  237" becomes "204;;237", and the empty piece in the middle
            // is dropped below, which leaves two errors.
            std::string codigos = rtl::StringReplace(rtl::Trim(l.substr(1970)), " ", ";", rtl::rfReplaceAll);
            for (const std::string& c : rtl::SplitString(codigos, ";")) {
                const std::string codigo = rtl::Trim(c);
                if (codigo.empty()) continue;
                const TRetornoBarueri t = RetornoBarueri(codigo);
                r.Erros.Adicionar(codigo, t.Descricao, t.Correcao);
            }
        }
        // Set again because the codes in the lines may have added errors after the first
        // assignment.
        r.Sucesso = r.Erros.Empty();
        if (linhas.empty()) throw EREZoDFeException("Arquivo de retorno sem linhas.");
        const std::string_view primeira = linhas[0];
        const size_t k = primeira.find("PMB002");
        if (k != std::string::npos)
            r.NumeroRps = rtl::Trim(rtl::StringReplace(rtl::Trim(primeira.substr(k)), "PMB002", "", {}));
        // The header written by ArquivoRemessa has 25 columns, so a first line of up to 26 is
        // taken to bring no NFS-e. The method then ends without an error, leaving just the RPS
        // number filled in.
        if (!r.Sucesso || primeira.size() <= 26) return;
        if (linhas.size() < 2) throw EREZoDFeException("Arquivo de retorno sem o registro da NFS-e.");
        // The NFS-e record is expected right after the header and is taken by its place, not by
        // its type letter.
        const std::string_view segunda = linhas[1];
        r.Situacao = "1";
        r.DescSituacao = "Arquivo Importado";
        // Protocolo changes meaning once more: it now holds the 24-column verification code of the
        // NFS-e, which is also used in the link below.
        r.Protocolo = Campo(segunda, 27, 24);
        r.NumeroNota = Campo(segunda, 7, 6);
        r.SerieRps = Campo(segunda, 51, 4);
        r.SerieNota = Campo(segunda, 2, 5);
        r.Data = DataCampo(segunda, 13);
        if (!Campo(segunda, 21, 6).empty()) r.Data += HoraCampo(segunda, 21);

        // The return file is the fallback: it is loaded if the address is not configured or the
        // download does not bring the XML. LerXml recognises which of the two it received.
        std::string texto = arquivo;
        const TWebserviceInfo& w =
            AmbienteHomologacao(*this) ? FConfigWebServices.Homologacao : FConfigWebServices.Producao;
        // Slashes at the end are removed so that joining the path does not double them. If nothing
        // is left, no link is built and no request is made.
        std::string host = w.LinkURL;
        while (!host.empty() && host.back() == '/') host.pop_back();
        if (!host.empty()) {
            r.Link = host + "/nfe/xmlNFe.ashx?codigoautenticidade=" + r.Protocolo +
                     "&numdoc=" + Campo(segunda, 94, 14);
            net::THttpRequest q;
            q.Method = "GET";
            q.Url = r.Link;
            const net::THttpResponse a = FAOwner->SSL().Executar(q, FConfigGeral.UseCertificateHTTP);
            // The body is used only if it has the element LerXml looks for. An error page or an
            // empty reply leaves the return file in place.
            if (!a.Body.empty() && a.Body.find("<ConsultarNfeServPrestadoResposta") != std::string::npos) {
                // The old declaration is removed before the UTF-8 one is ensured, so that there is
                // only one. The parse that follows discards its result: it is there to throw on
                // malformed XML before a note is touched.
                texto = GarantirDeclaracaoUTF8(RemoverDeclaracaoXml(a.Body));
                (void)xml::TXmlDocument::Parse(texto);
            }
        }
        // The search uses the text found after "PMB002", which is the RPS number when the note had
        // no identification of its own. The note is then filled from texto and saved.
        TNotaFiscal* nota = FAOwner->NotasFiscais().FindByRps(r.NumeroRps);
        nota = CarregarXmlNfse(nota, texto);
        SalvarXmlNfse(*nota);
    });
}

void TREZoNFSeProviderISSBarueri::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    const TInfCancelamento& i = *r.InfCancelamento;
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    // The four checks all run before returning, so the caller gets every missing item at once. The
    // first note is needed because the cancellation is written from a loaded note and not from the
    // request alone.
    if (i.NumeroNFSe.empty()) r.Erros.Adicionar(erros::NumeroNFSe);
    if (i.CodCancelamento.empty()) r.Erros.Adicionar(erros::CodCancelamento);
    if (i.MotCancelamento.empty()) r.Erros.Adicionar(erros::MotCancelamento);
    if (notas.Count() == 0) r.Erros.Adicionar(erros::NenhumRps);
    if (!r.Erros.Empty()) return;
    TNotaFiscal* nota = i.NumeroRps > 0 ? notas.FindByRps(std::to_string(i.NumeroRps)) : notas.FindByNFSe(i.NumeroNFSe);
    if (!nota) nota = &notas[0];
    TNFSe& n = nota->NFSe();
    // These three must be set before Escrever, which chooses the cancellation columns by StatusRps
    // and writes the code and the reason there. They are set on the loaded note itself, so it
    // remains marked as cancelled after the call.
    n.StatusRps = srCancelado;
    n.MotivoCancelamento = i.MotCancelamento;
    n.CodigoCancelamento = i.CodCancelamento;
    std::string arquivo;
    try {
        std::unique_ptr<TNFSeWClass> w = NovoEscritorXml(n);
        w->GetOpcoes().QuebradeLinha = FAOwner->Configuracoes().WebServices().QuebradeLinha;
        static_cast<TNFSeW_ISSBarueri&>(*w).Escrever(arquivo);
    } catch (const std::exception& e) {
        r.Erros.Adicionar("X006", e.what());
        return;
    }
    nota->XmlRps = arquivo;
    SalvarXmlRps(*nota);
    // Follows the same preference as the search above: the RPS number if there is one, otherwise
    // the number of the NFS-e.
    const std::string nome = i.NumeroRps > 0 ? std::to_string(i.NumeroRps) : i.NumeroNFSe;
    r.ArquivoEnvio = Mensagem("NFeLoteEnviarArquivo", proprio::Tag("NomeArquivoRPS", "Rps-Canc-" + nome + ".txt") +
                                                          "<ApenasValidaArq>false</ApenasValidaArq>" +
                                                          proprio::Tag("ArquivoRPSBase64", rtl::Base64Encode(arquivo)));
}

void TREZoNFSeProviderISSBarueri::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    // Reads the receipt exactly as for a sending, so Sucesso may already be true here. The check
    // below has to run afterwards and take it back when the protocol is blank.
    LerProtocolo(r);
    // (the city takes the cancellation file only with the protocol of its
    // remittance: a receipt without it took nothing)
    if (r.Erros.Empty() && rtl::Trim(r.Protocolo).empty()) {
        r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta não traz o protocolo da remessa (ProtocoloRemessa)");
        r.Sucesso = false;
    }
}

void TREZoNFSeProviderISSBarueri::MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
    const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
    std::string c;
    if (!i.CNPJCPFTomador.empty()) c += proprio::Tag("CPFCNPJTomador", i.CNPJCPFTomador);
    // The period is sent only when both dates are given; with a single one the filter is left out
    // altogether. The other filters are independent of each other, and the page number is sent in
    // any case.
    if (i.DataInicial > 0 && i.DataFinal > 0)
        c += proprio::Tag("DataInicial", rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial)) +
             proprio::Tag("DataFinal", rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal));
    if (!i.CNPJCPFPrestador.empty()) c += proprio::Tag("CPFCNPJPrestador", i.CNPJCPFPrestador);
    c += proprio::Tag("Pagina", std::to_string(i.Pagina));
    r.Metodo = svConsultarNFSeServicoTomado;
    r.ArquivoEnvio = Mensagem("NFeRecebidaPeriodo", c, false);
}

void TREZoNFSeProviderISSBarueri::LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
    // The notes loaded before are dropped even if the reply turns out to be an error, because the
    // list is to hold only what this query returns.
    FAOwner->NotasFiscais().Clear();
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        LerListaMensagens(raiz, r, {}, {});
        xml::TXmlNode lista = raiz.Child("ListaNfe");
        // The notes may sit in ListaNfe or directly under the root. When the list exists its
        // messages are read too, in addition to those of the root, so an error is found at either
        // level.
        if (lista.IsNull()) lista = raiz;
        else LerListaMensagens(lista, r, {}, {});
        r.Sucesso = r.Erros.Empty();
        const std::vector<xml::TXmlNode> comps = lista.Children("CompNfe");
        // An empty result is reported as an error with Sucesso false, so the caller does not have
        // to examine the list to notice it.
        if (comps.empty()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            r.Sucesso = false;
            return;
        }
        for (const xml::TXmlNode& c : comps) {
            const std::string numero = TNFSeRClass::Texto(c.Child("Nfe").Child("InfNFe"), "NumeroNfe");
            // The list was emptied above, so the search by number can only find a note loaded
            // earlier from this same reply.
            TNotaFiscal* nota = CarregarXmlNfse(FAOwner->NotasFiscais().FindByNFSe(numero), c);
            SalvarXmlNfse(*nota);
        }
    });
}

namespace membros {
void RegistrarISSBarueri() { RegistrarClasseProvedor<TREZoNFSeProviderISSBarueri>("TREZoNFSeProviderISSBarueri"); }
}  // namespace membros

}  // namespace quarv::nfse

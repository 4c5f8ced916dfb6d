// Block 0 of the EFD-Contribuições file: the company and period (0000), the
// accountant (0100), the tax regime (0110, 0111), one 0140 per establishment
// with its participants (0150), units (0190), items (0200, 0206) and texts
// (0450), and the chart of accounts (0500) and cost centres (0600).
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"
#include "business/declarations/ParticipanteDeclarado.h"
#include "business/declarations/VersoesLeiaute.h"

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Strings.h"
#include "registers/CidadesDados.h"

using namespace rtl;
using namespace quarv::efd;

namespace quarv {

namespace {

// Punctuation and letters both go, so "12.345-6" gives "123456" and a text without digits, such as
// "ISENTO", gives an empty string.
std::string Digitos0(const std::string& Texto) { return ManterCaracteres(Texto, "0123456789"); }

// COD_VER of the period's layout version (VersoesLeiaute.h); of the two
// versions written "002", the later.
TREZoCodVer CodVerDoPeriodo(TDateTime DataInicial, db::TIBDatabase* Banco) {
    // The start of the period alone picks the version, so a period is written whole in the layout
    // in force on its first day.
    const std::string codigo = VersaoLeiaute(LeiauteEFDContribuicoes(), DataInicial, Banco);
    static constexpr std::pair<const char*, TREZoCodVer> codigos[] = {
        {"001", TREZoCodVer::cvVersao001}, {"002", TREZoCodVer::cvVersao002b}, {"003", TREZoCodVer::cvVersao003},
        {"004", TREZoCodVer::cvVersao004}, {"005", TREZoCodVer::cvVersao005}, {"006", TREZoCodVer::cvVersao006}};
    // The match is on the exact text: "2" would not find "002".
    for (const auto& [texto, valor] : codigos)
        if (codigo == texto) return valor;
    // A code outside the table stops the generation before any record is filled in, so no file is
    // written under a wrong COD_VER. A new layout version needs a row in the table and a new range
    // in this message.
    throw Exception("A versão " + codigo +
                    " do leiaute da EFD-Contribuições não é uma das que esta versão do QUARV escreve (001 a 006)");
}
// Null and empty text come out alike, and blanks are kept: callers that need a bare value trim it
// themselves.
std::string Campo(db::TIBSQL& q, const char* c) {
    db::TField* f = q.FieldByName(c);
    return f->IsNull() ? std::string() : f->AsString();
}
// Null becomes 0. Where 0 is a value of its own, as with GENERO and ALIQUOTA, the caller tests
// IsNull first; where 0 can only mean absent, as with CIDADE and NATUREZA, it tests the number.
int Inteiro(db::TIBSQL& q, const char* c) {
    db::TField* f = q.FieldByName(c);
    return f->IsNull() ? 0 : f->AsInteger();
}

// The documents of an establishment that block 0 declares: the notes it
// issued and the purchases it booked, as blocks A, C and D report them (the
// communication bills with credit under any incidence, as D500 lists them).
const std::string notas =
    "coalesce(N.DATASAIDA, N.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and N.SITUACAO = 0 and "
    "(:MOSTRAR_DOCTO_S_REC_CRED = 1 or N.TIPO_PAGAMENTO <> 9)";
// Narrower than the list for units and items: notes of models 02 and 65 bring in their products
// and units but not their recipients as participants.
const std::string modelosNotas0150 = " and N.MODELO in ('01', '1B', '04', '55', '3A', '3B', '03', '3E')";
// Shared by 0190 and 0200, so that both see the same notes of goods.
const std::string modelosNotas0190 = " and N.MODELO in ('01', '1B', '02', '04', '55', '65', '3A', '3B', '03', '3E')";
// Kept apart from the conditions because further joins, such as ITCOMPRA or PRODUTOS, have to go
// between the two.
const std::string comprasDe = "from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M";
// The incidence decides how many purchases pass. With '0' or '2' each listed model does; with '1'
// a model 55 purchase drops out, while a model 22 one stays if one of its SINTEGRA_R54 rows has a
// CST from 50 to 56. With :MOSTRAR_DOCTO_S_REC_CRED at 0, the purchase also needs a PIS or COFINS
// value above zero in SINTEGRA_R50D.
const std::string comprasOnde =
    " where CP.TIPO_NOTA_FISCAL = 1 and "
    "CP.NOTAFISCAL > 0 and CP.DATAENTRADA between :DATA_INICIAL and :DATA_FINAL and CP.TIPO in ('CP', 'CM', 'RD', "
    "'EC', 'CC', 'ET', 'RR', 'DV', 'BB') and R.SITUACAO = 0 and R.MODELO in ('01', '1B', '04', '55', '06', '28', "
    "'07', '08', '8B', '09', '10', '11', '26', '27', '57', '67', '21', '22', '03', '3A', '3B', '3E', '66') and "
    "(cast(:INCIDENCIA as char(1)) in ('0', '2') or (R.MODELO in ('21', '22') and exists (select 1 from "
    "SINTEGRA_R54 S5 where S5.ID_R50M = R.ID_R50M and (S5.CST_PIS in ('50', '51', '52', '53', '54', '55', '56') or "
    "S5.CST_COFINS in ('50', '51', '52', '53', '54', '55', '56'))))) and (:MOSTRAR_DOCTO_S_REC_CRED = 1 or exists (select 1 from "
    "SINTEGRA_R50D D where D.ID_R50M = R.ID_R50M and (D.VALOR_PIS > 0 or D.VALOR_COFINS > 0)))";
const std::string compras = comprasDe + comprasOnde;
// The items of those purchases.
const std::string itensCompras = comprasDe + " join ITCOMPRA ITC on ITC.NUMPEDIDO = CP.NUMPEDIDO" + comprasOnde;

// The unions drop duplicates, so someone who is both customer and supplier comes out once. Address
// and city are left joins: a participant without them still gets its row, counted as in Brazil
// (1058). Any other country replaces the municipality with 9999999. EMISSAO is compared as a date,
// so the hour of issue does not count.
const std::string sql0150 =
    "select P.CODIGO, P.NOME_RAZAOSOCIAL, P.TIPO_PESSOA, P.CPF_CNPJ, P.RG_IE, P.SUFRAMA, E.LOGRADOURO, E.NUMERO, "
    "E.COMPLEMENTO, E.BAIRRO, coalesce(C.PAIS, 1058) PAIS, case when coalesce(C.PAIS, 1058) <> 1058 then 9999999 "
    "else C.IBGE end IBGE from PESSOAS P left join ENDERECOS E on E.ID = P.ENDERECO left join CIDADES C on C.CODIGO "
    "= E.CIDADE join (select N.CODIGO_DESTINATARIO CODIGO from NOTASFISCAIS N where " + notas +
    modelosNotas0150 + " union select CP.FORNECEDOR " + compras +
    " union select CT.CODIGO_DESTINATARIO from CONHECIMENTO CT where cast(CT.EMISSAO as date) between "
    ":DATA_INICIAL and :DATA_FINAL and CT.SITUACAO = 0 and CT.MODELO in ('07', '08', '8B', '09', '11', '26', '27', "
    "'57', '67')) X on X.CODIGO = P.CODIGO order by P.CODIGO";

// The services of the service notes (block A) and of the notes of goods
// and services (block C's C170), but for those of the CFOPs of notes that
// go with a coupon.
const std::string servicos =
    " from NOTASFISCAIS N join SERVICOS_NOTAFISCAL S on S.ID_NOTAFISCAL = N.ID_NOTAFISCAL where " + notas +
    " and N.MODELO in ('3A', '3B', '03', '3E', '01', '1B', '04', '55') and coalesce(S.CFOP, 0) not in (5929, 6929)";

// A service's product: the unified service stands for the product of the
// setting (the head office's), as block A writes it.
const std::string produtoServico =
    "coalesce(case when S.DESCRICAO = '[SERVICO UNIFICADO]' then nullif(cast(:SERVICO_UNIFICADO as varchar(16)), "
    "'') end, S.COD_ITEM)";

// Gathers the unit written on each document line and also the unit of the product's own record,
// because 0200 names the latter in UNID_INV. A note for a box of a product kept in kilos therefore
// declares both. Its sources run parallel to those of sql0200: a condition changed in one has to
// change in the other, or an item could name a unit that 0190 lacks.
const std::string sql0190 =
    "select U.UNIDADE, U.DESCRICAO from UNIDADES U join ("
    "select S.UNIDADE" + servicos +
    " union select PR.UNIDADE from (select " + produtoServico + " CODIGO" + servicos + ") SP join PRODUTOS PR on "
    "PR.CODIGO = SP.CODIGO union "
    "select I.UNIDADE from NOTASFISCAIS N join ITENS_NOTAFISCAL I on I.ID_NOTAFISCAL = N.ID_NOTAFISCAL where " +
    notas + modelosNotas0190 + " and I.CFOP not in (5929, 6929)"
    " union select PR.UNIDADE from NOTASFISCAIS N join ITENS_NOTAFISCAL I on I.ID_NOTAFISCAL = N.ID_NOTAFISCAL join "
    "PRODUTOS PR on PR.CODIGO = I.COD_ITEM where " + notas + modelosNotas0190 + " and I.CFOP not in (5929, 6929)"
    " union select ITC.UNIDADE " + itensCompras +
    " union select PR.UNIDADE " + comprasDe + " join ITCOMPRA ITC on ITC.NUMPEDIDO = CP.NUMPEDIDO join PRODUTOS PR "
    "on PR.CODIGO = ITC.PRODUTO" + comprasOnde +
    ") X on X.UNIDADE = U.UNIDADE order by U.UNIDADE";

// The items are gathered once for the period and joined to the products:
// a product is never looked for among the whole history's notes.
const std::string sql0200 =
    "select PR.CODIGO, PR.DESCRICAO, PR.CODIGO_BARRAS, PR.UNIDADE, PR.TIPO, PR.NCM, PR.EX_IPI, PR.GENERO, PR.LST, "
    "T.ALIQUOTA, PC.CODIGO_ANP from ("
    "select I.COD_ITEM CODIGO from NOTASFISCAIS N join ITENS_NOTAFISCAL I on I.ID_NOTAFISCAL = N.ID_NOTAFISCAL where " +
    notas + modelosNotas0190 + " and I.CFOP not in (5929, 6929)"
    " union select ITC.PRODUTO " + itensCompras +
    " union select " + produtoServico + servicos +
    ") X join PRODUTOS PR on PR.CODIGO = X.CODIGO left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = PR.CODIGO and "
    "PT.UF = :UF) left join TRIBUTACOES T on T.CODIGO = PT.TRIB_SAIDA left join PRODUTO_COMBUSTIVEL PC on "
    "PC.CODIGO = PR.CODIGO order by PR.CODIGO";

// One text may hang on many notes, hence the distinct. The kind of text is not filtered here but
// in GerarRegistros0450, which reads TIPO.
const std::string sql0450 =
    "select distinct T.CODIGO, T.TIPO, T.TEXTO from NOTASFISCAIS N join NOTASFISCAIS_TEXTOS NT on NT.ID_NOTAFISCAL = "
    "N.ID_NOTAFISCAL join TEXTOS T on T.CODIGO = NT.TEXTO where " + notas + " order by T.CODIGO";

// Callers pass the head office's object even when the statement runs on a branch's database, so
// period and options are the same for each establishment.
void Parametros0(db::TIBSQL& q, TDMSPEDPISCofins& d) {
    q.ParamByName("DATA_INICIAL")->SetAsDateTime(d.DataInicial);
    q.ParamByName("DATA_FINAL")->SetAsDateTime(d.DataFinal);
    // The options are looked up with FindParam because not every statement has them: sql0450 has
    // no :INCIDENCIA. The two dates are in all of them.
    if (auto* p = q.Params().FindParam("MOSTRAR_DOCTO_S_REC_CRED")) p->SetAsInteger(d.GerarDoctoSRecOuCred ? 1 : 0);
    if (auto* p = q.Params().FindParam("INCIDENCIA")) p->SetAsString(d.IncidenciaTributaria);
}

}  // namespace

// The calls that create 0150, 0190, 0200 and 0450 name no parent, so only their order ties them to
// an establishment: its 0140 has to come first and its records before the next 0140. The head
// office's 0140 is the last record GerarRegistros0000 makes, which is why that call leads.
void TDMSPEDPISCofins::GerarBloco0() {
    GerarRegistros0000();
    // Index -1 stands for the head office; the branches are numbered from 0, as in Filiais.
    GerarRegistros0150(-1);
    GerarRegistros0190_0200(-1);
    GerarRegistros0450(-1);
    RegistrarLog("Bloco 0 (Matriz)");
    for (int i = 0; i < QuantidadeFiliais(); ++i) {
        const TEmpresa& e = Filiais[static_cast<size_t>(i)]->Empresa();
        const std::string numeros = DigitosCPFCNPJDoLeiaute(e.CNPJ, "0140: CNPJ do estabelecimento", "EFD-Contribuições");
        TRegistro0140* r = SPED.Bloco_0().NovoRegistro0140();
        // The establishment's code is the four digits after the first eight of the CNPJ:
        // 11222333000181 gives "0001". The min keeps the start within the text, since substr
        // throws when it begins past the end; a number of eight digits or fewer gives an empty
        // code.
        r->COD_EST = numeros.substr(std::min<size_t>(8, numeros.size()), 4);
        r->NOME = e.RazaoSocial;
        r->CNPJ = numeros;
        r->UF = e.UF;
        r->IE = Digitos0(e.IE);
        r->COD_MUN = e.IBGE;
        r->IM = e.IM;
        r->SUFRAMA = e.SUFRAMA;
        GerarRegistros0150(i);
        GerarRegistros0190_0200(i);
        GerarRegistros0450(i);
        RegistrarLog("Bloco 0" + DescricaoFilial(i));
    }
    // Accounts and cost centres are read once, from the head office's database, and follow the
    // records of all establishments.
    GerarRegistros0500_0600();
}

// Besides the opening record it writes 0001, 0100, 0110 and the head office's own 0140, under
// which GerarBloco0 then places the participants, units, items and texts.
void TDMSPEDPISCofins::GerarRegistros0000() {
    // The 4 matches the Avancar calls below, after 0000, 0001, 0100 and 0110; a step added here
    // changes both.
    Progredir("Gerando registros 0000: Informações do contribuinte", 4);
    TBloco_0& b = SPED.Bloco_0();
    const TEmpresa& e = FEmpresa;
    const std::string numeros = DigitosCPFCNPJDoLeiaute(e.CNPJ, "CNPJ do estabelecimento", "EFD-Contribuições");
    TRegistro0000* r = b.Registro0000();
    r->COD_VER = CodVerDoPeriodo(DataInicial, Banco());
    r->TIPO_ESCRIT = TipoEscrituracao == "1" ? 1 : 0;
    // Only a single character from '0' to '4' is taken as its number: "3" gives 3, while an empty
    // text, "7" or "12" gives 5.
    r->IND_SIT_ESP = SituacaoEspecial.size() == 1 && SituacaoEspecial[0] >= '0' && SituacaoEspecial[0] <= '4'
                         ? static_cast<uint8_t>(SituacaoEspecial[0] - '0')
                         : 5;
    r->NUM_REC_ANTERIOR = NumeroRecibo;
    r->NOME = RemoverAcentos(e.RazaoSocial);
    r->CNPJ = numeros;
    r->UF = e.UF;
    r->COD_MUN = e.IBGE;
    r->SUFRAMA = e.SUFRAMA;
    std::string natureza;
    LerConfiguracao("parametros.natureza_juridica.1", "00", true, natureza, Banco());
    // A setting that is not a number counts as 0, and so does one outside 0 to 5 in the next step:
    // "03" gives 3, "07" gives 0.
    const int nat = StrToIntDef(Trim(natureza), 0);
    r->IND_NAT_PJ = static_cast<uint8_t>(nat >= 0 && nat <= 5 ? nat : 0);
    switch (e.Ramo) {
    case 'A':
    case 'V': r->IND_ATIV = 2; break;
    case 'I': r->IND_ATIV = 0; break;
    case 'S': r->IND_ATIV = 1; break;
    default: r->IND_ATIV = 5; break;
    }
    Avancar();
    b.Registro0001()->IND_MOV = TREZoIndMov::imComDados;
    Avancar();

    // Only the first row is used, so with several accountants the one with the lowest code is
    // declared. The address is a left join: an accountant without one is still found.
    db::TIBSQL& c = Consulta(
        "0100",
        "select P.NOME_RAZAOSOCIAL, P.CPF_CNPJ, C.CRC, C.CNPJ_ESCRITORIO, E.CEP, E.LOGRADOURO, E.NUMERO, "
        "E.COMPLEMENTO, E.BAIRRO, P.TELEFONE, P.FAX, P.EMAIL, E.CIDADE from CONTABILISTA C join PESSOAS P on "
        "P.CODIGO = C.CODIGO left join ENDERECOS E on E.ID = P.ENDERECO where C.EMPRESA = 1 order by C.CODIGO");
    c.ExecQuery();
    // Without an accountant the whole generation stops here, before the 0110 and any 0140 exist.
    if (c.Eof()) throw Exception("Contabilista não cadastrado");
    TRegistro0100* a = b.NovoRegistro0100();
    a->NOME = Campo(c, "NOME_RAZAOSOCIAL");
    a->CPF = DigitosCPFCNPJDoLeiaute(Campo(c, "CPF_CNPJ"), "0100: CPF do contabilista", "EFD-Contribuições");
    a->CRC = Campo(c, "CRC");
    a->CNPJ = DigitosCPFCNPJDoLeiaute(Campo(c, "CNPJ_ESCRITORIO"), "0100: CNPJ do escritório de contabilidade", "EFD-Contribuições");
    a->CEP = Digitos0(Campo(c, "CEP"));
    a->END = Campo(c, "LOGRADOURO");
    a->NUM = Campo(c, "NUMERO");
    a->COMPL = Campo(c, "COMPLEMENTO");
    a->BAIRRO = Campo(c, "BAIRRO");
    a->FONE = Digitos0(Campo(c, "TELEFONE"));
    a->FAX = Digitos0(Campo(c, "FAX"));
    a->EMAIL = Campo(c, "EMAIL");
    // Read before the statement is closed, as its row is not to be read afterwards.
    const int cidade = Inteiro(c, "CIDADE");
    c.Close();
    // With no city, or no address at all, COD_MUN is left as the new record has it.
    if (cidade) a->COD_MUN = StrToInt(IBGEPaisDaCidade(cidade, Banco()));
    Avancar();

    TRegistro0110* t = b.Registro0110();
    t->COD_INC_TRIB = static_cast<uint8_t>(IncidenciaTributaria == "1" ? 1 : IncidenciaTributaria == "2" ? 2 : 0);
    // Incidence "1" leaves the credit method unset; it is also the one for which comprasOnde takes
    // few purchases. For the others, 255 keeps a method that is neither "0" nor "1" apart from a
    // real 0.
    if (IncidenciaTributaria != "1")
        t->IND_APRO_CRED = static_cast<uint8_t>(MetodoApropriacao == "1" ? 1 : MetodoApropriacao == "0" ? 0 : 255);
    t->COD_TIPO_CONT = TipoContribuicao == "1" ? 1 : 0;
    t->IND_REG_CUM = 2;
    Avancar();

    // The loop in GerarBloco0 covers the branches only, so the head office's 0140 is filled in
    // here; a field added to one has to be added to the other.
    TRegistro0140* m = b.NovoRegistro0140();
    m->COD_EST = numeros.substr(std::min<size_t>(8, numeros.size()), 4);
    m->NOME = e.RazaoSocial;
    m->CNPJ = numeros;
    m->UF = e.UF;
    m->IE = Digitos0(e.IE);
    m->COD_MUN = e.IBGE;
    m->IM = e.IM;
    m->SUFRAMA = e.SUFRAMA;
}

// The establishment supplies the database, but the records go into this object's SPED. A
// participant known to the head office and to a branch is declared under each one's 0140.
void TDMSPEDPISCofins::GerarRegistros0150(int Indice) {
    TDMSPEDPISCofins& est = Estabelecimento(Indice);
    db::TIBSQL& q = est.Consulta("0150", sql0150);
    Parametros0(q, *this);
    q.ExecQuery();
    Progredir("Gerando registros 0150: Cadastro de participantes" + DescricaoFilial(Indice), 0);
    for (; !q.Eof(); q.Next()) {
        TRegistro0150* r = SPED.Bloco_0().NovoRegistro0150();
        r->COD_PART = Campo(q, "CODIGO");
        r->NOME = Campo(q, "NOME_RAZAOSOCIAL");
        // The country table's code of five digits, as SPED Fiscal writes it.
        const std::string pais = Trim(Campo(q, "PAIS"));
        // Padding gives "01058" for 1058; the test keeps an empty code from turning into "00000".
        r->COD_PAIS = pais.empty() ? pais : PadLeft(pais, 5, '0');
        // A participant in Brazil by its CPF or CNPJ and its municipality,
        // as SPED Fiscal's 0150 declares it; one abroad by its country.
        const std::string ibge = Campo(q, "IBGE");
        // The country goes in as read, without the padding, and the municipality as text, 9999999
        // for a participant abroad.
        const std::string documento = DocumentoDoParticipante(
            {Campo(q, "CODIGO"), Campo(q, "NOME_RAZAOSOCIAL"), Campo(q, "CPF_CNPJ"), pais, ibge, {}, {}},
            Registro0150EFDContribuicoes);
        // Only "J" leads to the CNPJ; any other type, null included, puts the document in the CPF
        // and writes no IE.
        if (Trim(Campo(q, "TIPO_PESSOA")) == "J") {
            r->CNPJ = documento;
            // An exempt participant, in upper or lower case, leaves IE unset. Otherwise only the
            // digits are kept.
            if (UpperCase(Trim(Campo(q, "RG_IE"))) != "ISENTO") r->IE = Digitos0(Campo(q, "RG_IE"));
        } else {
            r->CPF = documento;
        }
        // A participant without a city has a null IBGE, which gives 0 here.
        r->COD_MUN = Inteiro(q, "IBGE");
        r->SUFRAMA = Trim(Campo(q, "SUFRAMA"));
        r->END = Campo(q, "LOGRADOURO");
        r->NUM = Trim(Campo(q, "NUMERO"));
        r->COMPL = Trim(Campo(q, "COMPLEMENTO"));
        r->BAIRRO = Trim(Campo(q, "BAIRRO"));
        Avancar();
    }
    q.Close();
}

// Units come before items because the items refer to them, and both statements get the same
// parameters so that they gather the same documents.
void TDMSPEDPISCofins::GerarRegistros0190_0200(int Indice) {
    TDMSPEDPISCofins& est = Estabelecimento(Indice);
    Progredir("Gerando registros 0190: Unidades de Medida" + DescricaoFilial(Indice), 0);
    std::string unificado;
    // A branch leaves the text empty, which the statements' nullif turns into null, so the service
    // keeps its own COD_ITEM. With the setting at 900 and a unified service of COD_ITEM 45, the
    // head office declares 900 and a branch 45. Block A makes the same distinction when it writes
    // its A170.
    if (Indice < 0) LerConfiguracao("efd_contribuicoes.servico_unificador.cod_item", "", true, unificado, Banco());
    {
        db::TIBSQL& q = est.Consulta("0190", sql0190);
        Parametros0(q, *this);
        q.ParamByName("SERVICO_UNIFICADO")->SetAsString(unificado);
        q.ExecQuery();
        for (; !q.Eof(); q.Next()) {
            TRegistro0190* r = SPED.Bloco_0().NovoRegistro0190();
            r->UNID = Campo(q, "UNIDADE");
            r->DESCR = Campo(q, "DESCRICAO");
            Avancar();
        }
        q.Close();
    }
    Progredir("Gerando registros 0200: Cadastro de produtos" + DescricaoFilial(Indice), 0);
    db::TIBSQL& q = est.Consulta("0200", sql0200);
    Parametros0(q, *this);
    // The ICMS rate depends on the state, so the establishment's own UF picks the product's tax
    // row. A product without a row for that state is still listed, only without a rate.
    q.ParamByName("UF")->SetAsString(est.Empresa().UF);
    q.ParamByName("SERVICO_UNIFICADO")->SetAsString(unificado);
    q.ExecQuery();
    for (; !q.Eof(); q.Next()) {
        TRegistro0200* r = SPED.Bloco_0().NovoRegistro0200();
        r->COD_ITEM = Campo(q, "CODIGO");
        r->DESCR_ITEM = Campo(q, "DESCRICAO");
        r->COD_BARRA = Trim(Campo(q, "CODIGO_BARRAS"));
        r->UNID_INV = Campo(q, "UNIDADE");
        const int tipo = Inteiro(q, "TIPO");
        // Types 0 to 10 pass as they are and any other becomes 11; a null counts as 0.
        r->TIPO_ITEM = static_cast<uint8_t>(tipo >= 0 && tipo <= 10 ? tipo : 11);
        r->COD_NCM = Trim(Campo(q, "NCM"));
        r->EX_IPI = Trim(Campo(q, "EX_IPI"));
        // Null is tested apart because 0 is written, as "00", whereas a null leaves COD_GEN unset.
        // One digit is filled up to two: 7 gives "07".
        if (!q.FieldByName("GENERO")->IsNull()) {
            std::string g = IntToStr(Inteiro(q, "GENERO"));
            if (g.size() < 2) g.insert(0, 2 - g.size(), '0');
            r->COD_GEN = g;
        }
        r->COD_LST = Campo(q, "LST");
        // A rate of zero is written as zero; only a missing rate leaves the field unset.
        if (!q.FieldByName("ALIQUOTA")->IsNull()) r->ALIQ_ICMS = Variant(q.FieldByName("ALIQUOTA")->AsFloat());
        const std::string anp = Trim(Campo(q, "CODIGO_ANP"));
        // This call names no item either, so it has to come after the product's own 0200 and
        // before the next one. Products without an ANP code get no 0206.
        if (!anp.empty()) SPED.Bloco_0().Registro0206()->COD_COMB = anp;
        Avancar();
    }
    q.Close();
}

void TDMSPEDPISCofins::GerarRegistros0450(int Indice) {
    TDMSPEDPISCofins& est = Estabelecimento(Indice);
    Progredir("Gerando registros 0450: Informações complementares" + DescricaoFilial(Indice), 0);
    db::TIBSQL& q = est.Consulta("0450", sql0450);
    Parametros0(q, *this);
    q.ExecQuery();
    for (; !q.Eof(); q.Next()) {
        // Texts of other kinds are passed over but still count as progress. Block A cites in A110
        // texts of kind 0 only, so the two tests have to stay alike.
        if (Inteiro(q, "TIPO") == 0) {
            TRegistro0450* r = SPED.Bloco_0().NovoRegistro0450();
            r->COD_INF = Campo(q, "CODIGO");
            r->TXT = LimparTexto(Campo(q, "TEXTO"), 255);
        }
        Avancar();
    }
    q.Close();
}

// Takes no index, as neither table is split by establishment: both statements run on this object's
// own database.
void TDMSPEDPISCofins::GerarRegistros0500_0600() {
    Progredir("Gerando registros 0500: Contas contábeis", 0);
    {
        // Accounts without a classification are left out, and the code settles the order of those
        // that share one.
        db::TIBSQL& q = Consulta("0500",
                                 "select CODIGO, DATA, NATUREZA, ANALITICA, GRAU, CLASSIFICACAO, DESCRICAO, "
                                 "CODIGO_CONTABIL, CONTA_RELACIONADA_RFB from CONTAS where CLASSIFICACAO is not "
                                 "null order by CLASSIFICACAO, CODIGO");
        q.ExecQuery();
        for (; !q.Eof(); q.Next()) {
            TRegistro0500* r = SPED.Bloco_0().NovoRegistro0500();
            if (!q.FieldByName("DATA")->IsNull()) r->DT_ALT = q.FieldByName("DATA")->AsDateTime();
            const int natureza = Inteiro(q, "NATUREZA");
            // A nature of 0 or null leaves COD_NAT_CC unset.
            if (natureza > 0) {
                std::string n = IntToStr(natureza);
                // The number is above zero, so it has at least one digit and a single zero is
                // enough: 1 gives "01", 10 stays "10".
                if (n.size() < 2) n.insert(0, 1, '0');
                r->COD_NAT_CC = TextoParaNatCC(n);
            }
            r->IND_CTA = Inteiro(q, "ANALITICA") ? 1 : 0;
            r->NIVEL = Campo(q, "GRAU");
            r->COD_CTA = Campo(q, "CODIGO_CONTABIL");
            // The cut comes before the trim, so a blank left at the end by the cut goes too. A
            // shorter or empty name is taken whole.
            r->NOME_CTA = Trim(Campo(q, "DESCRICAO").substr(0, 60));
            r->COD_CTA_REF = Campo(q, "CONTA_RELACIONADA_RFB");
            Avancar();
        }
        q.Close();
    }
    Progredir("Gerando registros 0600: Centros de custo", 0);
    db::TIBSQL& q = Consulta("0600", "select CODIGO, DATA_INCLUSAO, DESCRICAO from CENTRO_CUSTO order by CODIGO");
    q.ExecQuery();
    for (; !q.Eof(); q.Next()) {
        TRegistro0600* r = SPED.Bloco_0().NovoRegistro0600();
        // A cost centre without an inclusion date keeps DT_ALT unset, as an account without DATA
        // does.
        if (!q.FieldByName("DATA_INCLUSAO")->IsNull()) r->DT_ALT = q.FieldByName("DATA_INCLUSAO")->AsDateTime();
        r->COD_CCUS = Campo(q, "CODIGO");
        r->CCUS = Campo(q, "DESCRICAO");
        Avancar();
    }
    q.Close();
}

}  // namespace quarv

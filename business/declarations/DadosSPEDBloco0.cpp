// Block 0 of the SPED Fiscal file: the filer, its accountant, and the tables
// the later blocks refer to by code (participants, units, items, assets,
// texts, accounts and cost centres).
#include <cmath>
#include <set>

#include "common/Funcoes.h"
#include "business/declarations/DadosSPED.h"
#include "business/declarations/Declaracoes.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/ParticipanteDeclarado.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "common/Parametro.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "registers/CidadesDados.h"

using namespace rtl;
using namespace quarv::spedfiscal;
using quarv::sped::SeHouver;

namespace quarv {

namespace {

// The codes (trimmed) of a memory table's rows, those with stock above 0 when
// ComEstoque.
void Coletar(db::TClientDataSet& t, const char* campo, bool ComEstoque, std::set<std::string>& codigos) {
    // A table that is closed or empty adds nothing and leaves the set as it was, so several tables
    // can be gathered into one set by calling this in turn.
    if (!t.Active() || t.IsEmpty()) return;
    // The walk moves the table's own cursor and leaves it at the end; a later reader has to start
    // again with First. With ComEstoque false the test stops at its first half and ESTOQUE is not
    // read at all.
    for (t.First(); !t.Eof(); t.Next())
        if (!ComEstoque || t.FieldByName("ESTOQUE")->AsFloat() > 0)
            codigos.insert(Trim(t.FieldByName(campo)->AsString()));
}

// The statement must name both DATA_INICIAL and DATA_FINAL, since both are bound here. It only
// binds; the caller still sets the other parameters and runs the query.
void LigarPeriodo(db::TIBSQL& q, TDateTime Inicio, TDateTime Fim) {
    q.ParamByName("DATA_INICIAL")->SetAsDateTime(Inicio);
    q.ParamByName("DATA_FINAL")->SetAsDateTime(Fim);
}

using sped::Texto;

}  // namespace

// Writes 0002 where it applies, then 0005 from the system parameters, then 0100 from the database.
// A missing accountant raises an exception, so the file cannot be generated without one.
void TDMSPED::GerarRegistros0005_0100(TDeclaracaoSPED& Declaracao) {
    TParametros& p = Parametros();
    // The branch is a single character, turned into a string so that "i" and "I" both count. Any
    // other branch gets no 0002.
    if (UpperCase(std::string(1, p.GetRamoComercial())) == "I") {
        auto r = Declaracao.Registro0002();
        r.SetClassificacao(p.GetTipoAtividadeIndustrial());
        r.Gravar();
    }
    {
        // The inner scope lets the 0100 record below use the name r again.
        auto r = Declaracao.Registro0005();
        r.SetNomeFantasia(p.GetNome());
        SeHouver(r, &TRegistro0005::SetCEP, SomenteNumeros(p.GetCEP()));
        r.SetLogradouro(p.GetLogradouro());
        r.SetNumero(p.GetNumero());
        r.SetComplemento(p.GetComplemento());
        r.SetBairro(p.GetBairro());
        SeHouver(r, &TRegistro0005::SetTelefone, SomenteNumeros(p.GetTelefone()));
        SeHouver(r, &TRegistro0005::SetFAX, SomenteNumeros(p.GetFAX()));
        r.SetEmail("");
        r.Gravar();
    }
    // The company's accountant (the people register's accountant of company 1).
    auto q = Consulta(
        "select P.NOME_RAZAOSOCIAL, P.CPF_CNPJ, C.CRC, C.CNPJ_ESCRITORIO, E.CEP, E.LOGRADOURO, E.NUMERO, "
        "E.COMPLEMENTO, E.BAIRRO, P.TELEFONE, P.FAX, P.EMAIL, E.CIDADE from CONTABILISTA C "
        "join PESSOAS P on P.CODIGO = C.CODIGO left join ENDERECOS E on E.ID = P.ENDERECO "
        "where C.EMPRESA = 1 order by C.CODIGO");
    // Only the first row is read. With several accountants for company 1 the lowest CODIGO is
    // declared. The address comes by a left join, so an accountant without one is still found,
    // with the address columns null.
    q->ExecQuery();
    if (q->Eof()) throw Exception("Contabilista não cadastrado");
    auto r = Declaracao.Registro0100();
    r.SetNome(Texto(*q, "NOME_RAZAOSOCIAL"));
    SeHouver(r, &TRegistro0100::SetCPF, DigitosCPFCNPJDoLeiaute(Texto(*q, "CPF_CNPJ"), "0100: CPF do contabilista", "SPED Fiscal"));
    r.SetCRC(Texto(*q, "CRC"));
    const std::string escritorio =
        DigitosCPFCNPJDoLeiaute(Texto(*q, "CNPJ_ESCRITORIO"), "0100: CNPJ do escritório de contabilidade", "SPED Fiscal");
    // The office's CNPJ is optional: an accountant who has none recorded is declared by the CPF
    // alone and the field stays unset.
    if (!escritorio.empty()) r.SetCNPJ(escritorio);
    SeHouver(r, &TRegistro0100::SetCEP, SomenteNumeros(Texto(*q, "CEP")));
    r.SetLogradouro(Texto(*q, "LOGRADOURO"));
    r.SetNumero(Texto(*q, "NUMERO"));
    r.SetComplemento(Texto(*q, "COMPLEMENTO"));
    r.SetBairro(Texto(*q, "BAIRRO"));
    SeHouver(r, &TRegistro0100::SetTelefone, SomenteNumeros(Texto(*q, "TELEFONE")));
    SeHouver(r, &TRegistro0100::SetFAX, SomenteNumeros(Texto(*q, "FAX")));
    r.SetEmail(Texto(*q, "EMAIL"));
    // The city has to be read before the query is closed, because the lookup below runs after the
    // row is gone. A null city becomes 0, which skips the lookup.
    const int cidade = q->FieldByName("CIDADE")->IsNull() ? 0 : q->FieldByName("CIDADE")->AsInteger();
    q->Close();
    if (cidade) SeHouver(r, &TRegistro0100::SetCodMunicipio, IBGEPaisDaCidade(cidade, FBanco));
    r.Gravar();
}

// Works in two passes. The first writes the participants the period's selection returns; the
// second adds the people named in the inventory tables that the first did not write. The inventory
// tables must therefore be filled before this runs.
void TDMSPED::GerarRegistros0150_0175(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros 0150: Cadastro de participante", 0);
    auto q = Consulta(sped::SQLRegistro0150());
    LigarPeriodo(*q, FDataInicial, FDataFinal);
    // The selection gets the file's options as 1 or 0, so that the participants follow the
    // registers that will refer to them.
    q->ParamByName("NFREF")->SetAsInteger(FInformarNFRef ? 1 : 0);
    q->ParamByName("G1601")->SetAsInteger(FGerarRegistro1601 ? 1 : 0);
    q->ExecQuery();
    if (FProgresso) Progredir("Processando registros 0150: Cadastro de participante", q->RecordCount());
    std::set<std::string> declarados;
    // Both passes write through this lambda, so a code is noted in declarados whenever its 0150 is
    // written. The first pass does not look in the set: it writes one 0150 for each row the
    // selection returns.
    auto gravar = [&](db::TIBSQL& p) { declarados.insert(Trim(Texto(p, "CODIGO"))); Gravar0150(Declaracao, p); };
    for (; !q->Eof(); q->Next()) {
        gravar(*q);
        Avancar();
    }
    q->Close();
    // Who holds the shop's goods, or owns goods it holds, in an inventory
    // of the file (H010's COD_PART).
    std::set<std::string> inventario;
    // Rows with POSSE 0 or without stock name nobody to declare. A person found in both
    // inventories enters the set once.
    for (db::TClientDataSet* t : {&RegistroH010_Balanco, &RegistroH010_Periodo})
        for (t->First(); !t->Eof(); t->Next())
            if (t->FieldByName("POSSE")->AsInteger() != 0 && t->FieldByName("ESTOQUE")->AsFloat() > 0)
                inventario.insert(Trim(t->FieldByName("PESSOA")->AsString()));
    auto pessoa = Consulta(sped::SQLParticipante0150());
    // The set is ordered as text, so code 10 is written before code 9.
    for (const std::string& codigo : inventario) {
        // Codes are trimmed on both sides, so this comparison is not misled by padding. Without it
        // a participant with movement and inventory would be declared twice.
        if (declarados.count(codigo)) continue;
        pessoa->ParamByName("CODIGO")->SetAsInteger(StrToInt(codigo));
        pessoa->ExecQuery();
        // An inventory row must not refer to a participant the file lacks, so an unknown code
        // stops the generation and names the person.
        if (pessoa->Eof())
            throw Exception("O participante " + codigo + " do inventário (H010) não está cadastrado.");
        gravar(*pessoa);
        // The same statement runs again for the next code, so it is closed after each person.
        pessoa->Close();
    }
}

// Reads the current row of q and does not move it. The period selection and the single participant
// query both come here, so the two must return the same columns.
void TDMSPED::Gravar0150(TDeclaracaoSPED& Declaracao, db::TIBSQL& q) {
    auto r = Declaracao.Registro0150();
    r.SetCodigo(Texto(q, "CODIGO"));
    r.SetNome(Texto(q, "NOME_RAZAOSOCIAL"));
    const std::string pais = Trim(Texto(q, "PAIS"));
    // A participant in Brazil is declared by its CPF or CNPJ and its
    // municipality (one without an address has neither city nor
    // country); one abroad by its country alone.
    const std::string documento = DocumentoDoParticipante(
        {Texto(q, "CODIGO"), Texto(q, "NOME_RAZAOSOCIAL"), Texto(q, "CPF_CNPJ"), pais, Texto(q, "IBGE"), {}, {}},
        Registro0150SPEDFiscal);
    SeHouver(r, &TRegistro0150::SetCodPais, pais);
    // Anything other than J, a blank type included, is declared by CPF. In that case RG_IE is not
    // read, so an identity card number never ends up as a state registration.
    if (Texto(q, "TIPO_PESSOA") != "J") {
        SeHouver(r, &TRegistro0150::SetCPF, documento);
    } else {
        SeHouver(r, &TRegistro0150::SetCNPJ, documento);
        const std::string ie = Texto(q, "RG_IE");
        // The word ISENTO, in any case and with spaces around it, means there is no registration,
        // and the field stays unset.
        if (UpperCase(Trim(ie)) != "ISENTO") r.SetIE(ie);
    }
    SeHouver(r, &TRegistro0150::SetCodMunicipio, Texto(q, "IBGE"));
    SeHouver(r, &TRegistro0150::SetSuframa, Trim(Texto(q, "SUFRAMA")));
    r.SetLogradouro(Texto(q, "LOGRADOURO"));
    r.SetNumero(Texto(q, "NUMERO"));
    r.SetComplemento(Texto(q, "COMPLEMENTO"));
    r.SetBairro(Texto(q, "BAIRRO"));
    // Must come after the setters, because it clears fields they may have filled, and before
    // Gravar. An empty country also differs from 1058, so a participant without an address takes
    // this path too.
    if (pais != "1058") r.LimparCampos({5, 6, 7, 8, 9});
    r.Gravar();
}

// Gathers what the inventory and block K tables hold, writes the units, then writes each product
// followed by its 0206 and 0220. The memory tables must be filled first, or products and units
// known only from stock are left out.
void TDMSPED::GerarRegistros0190_0200(TDeclaracaoSPED& Declaracao) {
    // Both selections below get the same inventory, profile, forcing and block K values. If they
    // differed, a product could be declared with a unit that has no 0190.
    const int inventario = ParametroInventario();
    // What the inventory tables and block K hold, for the rows without movement.
    std::set<std::string> unidadesEstoque, produtosEstoque;
    // Units are gathered whatever the stock, while most products need stock above 0. A row with
    // ESTOQUE 0 in these tables adds its unit but not its product.
    Coletar(RegistroH010_Periodo, "UNIDADE", false, unidadesEstoque);
    Coletar(RegistroH010_Balanco, "UNIDADE", false, unidadesEstoque);
    Coletar(RegistroK200, "UNIDADE", false, unidadesEstoque);
    Coletar(RegistroK280_Itens, "UNIDADE", false, unidadesEstoque);
    Coletar(RegistroH010_Periodo, "CODIGO", true, produtosEstoque);
    Coletar(RegistroH010_Balanco, "CODIGO", true, produtosEstoque);
    Coletar(RegistroK200, "CODIGO", true, produtosEstoque);
    // Rows of this table count whatever their quantity, unlike the three above.
    Coletar(RegistroK280_Itens, "CODIGO", false, produtosEstoque);
    const std::string perfil(1, FPerfil);
    const int forcar = FForcarGeracaoRegistros ? 1 : 0;

    Progredir("Processando registros 0190: Unidades de Medida", 0);
    {
        auto q = Consulta(sped::SQLRegistro0190());
        LigarPeriodo(*q, FDataInicial, FDataFinal);
        q->ParamByName("PERFIL")->SetAsString(perfil);
        q->ParamByName("INVENTARIO")->SetAsInteger(inventario);
        q->ParamByName("FORCAR")->SetAsInteger(forcar);
        q->ParamByName("BLOCOK")->SetAsInteger(FGerarBlocoK ? 1 : 0);
        q->ParamByName("LEIAUTEK")->SetAsInteger(FLeiauteBlocoK);
        q->ExecQuery();
        for (; !q->Eof(); q->Next()) {
            const std::string unidade = Texto(*q, "UNIDADE");
            // FLAG 0 marks a row that is written unconditionally. Any other value marks a
            // candidate, kept only if the memory tables hold its unit.
            if (q->FieldByName("FLAG")->AsInteger() != 0 && !unidadesEstoque.count(Trim(unidade))) continue;
            auto r = Declaracao.Registro0190();
            r.SetUnidade(unidade);
            r.SetDescricao(Texto(*q, "DESCRICAO"));
            r.Gravar();
        }
        q->Close();
    }

    Progredir("Processando registros 0200: Cadastro de produtos e serviços", 0);
    auto q = Consulta(sped::SQLRegistro0200());
    LigarPeriodo(*q, FDataInicial, FDataFinal);
    q->ParamByName("UF")->SetAsString(Parametros().GetUF());
    q->ParamByName("PERFIL")->SetAsString(perfil);
    q->ParamByName("INVENTARIO")->SetAsInteger(inventario);
    q->ParamByName("FORCAR")->SetAsInteger(forcar);
    q->ParamByName("BLOCOK")->SetAsInteger(FGerarBlocoK ? 1 : 0);
    q->ParamByName("LEIAUTEK")->SetAsInteger(FLeiauteBlocoK);
    q->ExecQuery();
    // The number of rows is asked for only when progress is being shown.
    if (FProgresso) Progredir("Processando registros 0200: Cadastro de produtos e serviços", q->RecordCount());
    // Made once outside the loop and run again for each product with new parameters.
    auto conversoes = Consulta(sped::SQLRegistro0220());
    for (; !q->Eof(); q->Next()) {
        const std::string codigo = Texto(*q, "COD_ITEM");
        // The same FLAG rule as for the units, tested against the products. A skipped product
        // still advances the progress, because the total given above counts every row.
        if (q->FieldByName("FLAG")->AsInteger() != 0 && !produtosEstoque.count(Trim(codigo))) {
            Avancar();
            continue;
        }
        auto r = Declaracao.Registro0200();
        r.SetCodigo(codigo);
        r.SetDescricao(Texto(*q, "DESCRICAO"));
        const std::string barras = Trim(Texto(*q, "CODIGO_BARRAS"));
        // A barcode that fails the GTIN check is left out, and the product is still declared
        // without it.
        if (!barras.empty() && ValidarGTIN(barras)) r.SetCodBarras(barras);
        r.SetCodigoAnterior("");
        const std::string unidade = Texto(*q, "UNIDADE");
        r.SetUnidade(unidade);
        // Two digits with a leading zero: type 4 becomes 04 and type 10 stays 10.
        r.SetTipoItem(Format("%.2d", {q->FieldByName("TIPO")->AsInteger()}));
        const std::string ncm = SomenteNumeros(Texto(*q, "NCM"));
        // Punctuation is dropped first, so 8471.30.12 becomes 84713012 and is accepted. A code
        // with any other length is left out.
        if (ncm.size() == 8) r.SetNCM(ncm);
        const std::string cest = SomenteNumeros(Texto(*q, "CEST"));
        // Needs exactly seven digits, and seven zeros count as no code.
        if (cest.size() == 7 && cest != "0000000") r.SetCEST(cest);
        r.SetEX(Trim(Texto(*q, "EX_IPI")));
        // A null genre leaves the field unset, while a stored 0 is written as 00.
        if (!q->FieldByName("GENERO")->IsNull()) r.SetGenero(Format("%.2d", {q->FieldByName("GENERO")->AsInteger()}));
        const int lst = q->FieldByName("LST")->IsNull() ? 0 : q->FieldByName("LST")->AsInteger();
        // The service code is stored as a whole number: 702 is divided by 100 to 7.02 and written
        // with two digits on each side, as 07.02. Null, zero or negative values leave the field
        // unset.
        if (lst >= 1) r.SetLST(FormatFloat("00.00;0", lst / 100.0));
        // The single-phase fuel situations take the ad rem rate.
        const std::string tipo = Trim(Texto(*q, "ICMS_TIPO"));
        const bool adRem = tipo == "02" || tipo == "15" || tipo == "53" || tipo == "61";
        db::TField* aliquota = q->FieldByName(adRem ? "ALIQUOTA_ADREM" : "ALIQUOTA");
        // A null rate is declared as 0, and others are rounded half up to two decimals, so 1.125
        // becomes 1.13.
        r.SetAliquota(RoundCurrHalfUp(Currency::FromDouble(aliquota->IsNull() ? 0.0 : aliquota->AsFloat()), 2));
        r.Gravar();
        const std::string combustivel = Trim(Texto(*q, "CODIGO_COMBUSTIVEL"));
        // Written after the 0200 is recorded, since it belongs to the product just before it.
        if (!combustivel.empty()) {
            auto c = Declaracao.Registro0206();
            c.SetCodCombustivel(combustivel);
            c.Gravar();
        }
        // One 0220 per unit: a unit of the product's own units keeps its
        // barcode even when purchases bring the same unit.
        conversoes->ParamByName("PRODUTO")->SetAsString(codigo);
        LigarPeriodo(*conversoes, FDataInicial, FDataFinal);
        conversoes->ParamByName("PERFIL")->SetAsString(perfil);
        conversoes->ExecQuery();
        // The set starts with the product's own unit, so no conversion of a unit to itself is
        // written. For a product in UN whose rows bring un, CX and cx, only the first CX gives a
        // 0220. The first row of a unit wins, so the order of the selection matters.
        std::set<std::string> vistas{UpperCase(Trim(unidade))};
        for (; !conversoes->Eof(); conversoes->Next()) {
            const std::string u = Texto(*conversoes, "UNIDADE");
            if (!vistas.insert(UpperCase(Trim(u))).second) continue;
            auto c = Declaracao.Registro0220();
            c.SetUnidade(u);
            // Cuts the factor to six decimals without rounding: 0.1234567 becomes 0.123456. The
            // small term added before the cut makes up for binary fractions: a product of
            // 2.9999999996 still counts as 3 and not as 2.
            c.SetFator(std::trunc(conversoes->FieldByName("FATOR_CONVERSAO")->AsFloat() * 1e6 + 1e-7) / 1e6);
            c.SetCodBarras(Trim(Texto(*conversoes, "CODIGO_BARRAS")));
            c.Gravar();
        }
        conversoes->Close();
        Avancar();
    }
    q->Close();
}

// Writes one 0300 for each row of the selection, and a 0305 right after it for the rows of TIPO 0.
void TDMSPED::GerarRegistros0300_0305(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros 0300: Cadastro de bens ou componentes do ativo imobilizado", 0);
    auto q = Consulta(sped::SQLRegistro0300());
    LigarPeriodo(*q, FDataInicial, FDataFinal);
    q->ExecQuery();
    if (FProgresso)
        Progredir("Processando registros 0300: Cadastro de bens ou componentes do ativo imobilizado", q->RecordCount());
    for (; !q->Eof(); q->Next()) {
        const std::string tipo = Trim(Texto(*q, "TIPO"));
        auto r = Declaracao.Registro0300();
        r.SetCodigo(Texto(*q, "ID_BEM"));
        // The stored type is one below the declared one: 0 is written as 1 and 1 as 2. Any other
        // value leaves the type unset.
        if (tipo == "0") r.SetTipoMercadoria("1");
        else if (tipo == "1") r.SetTipoMercadoria("2");
        r.SetDescricao(Texto(*q, "DESCRICAO"));
        r.SetCodigoPrincipal(Texto(*q, "ID_BEMPRINCIPAL"));
        r.SetCodConta(Texto(*q, "CODIGO_CONTABIL"));
        SeHouver(r, &TRegistro0300::SetNumParcelas, Texto(*q, "PARCELAS_APROPRIADAS"));
        r.Gravar();
        if (tipo == "0") {
            auto c = Declaracao.Registro0305();
            c.SetCentroCusto(Texto(*q, "CENTRO_CUSTO"));
            c.SetFuncao(Texto(*q, "FUNCAO"));
            db::TField* vida = q->FieldByName("VIDA_UTIL");
            // The remaining life is counted in whole months from the end of the period, taking
            // 30.4375 days, a twelfth of 365.25, as a month. With 366 days left the result is 12,
            // with 365 it is 11, and with 20 it is 0. A null date, or one not after the period's
            // end, leaves the field unset.
            if (!vida->IsNull() && vida->AsDateTime() > FDataFinal)
                c.SetVidaUtil(IntToStr(static_cast<int>(std::trunc((vida->AsDateTime() - FDataFinal) / 30.4375))));
            c.Gravar();
        }
        Avancar();
    }
    q->Close();
}

// Reads the texts into memory once and goes over them twice, so that the 0450 records all come
// before the 0460 ones whatever order the query returns.
void TDMSPED::GerarRegistros0400_0450_0460(TDeclaracaoSPED& Declaracao) {
    const char* status =
        "Processando registros 0450/0460: Informações complementares e observações do documento fiscal";
    Progredir(status, 0);
    auto q = Consulta(sped::SQLRegistro0450_0460());
    LigarPeriodo(*q, FDataInicial, FDataFinal);
    q->ParamByName("INFCPL")->SetAsInteger(FInformarInfCplNFe ? 1 : 0);
    q->ParamByName("NFREF")->SetAsInteger(FInformarNFRef ? 1 : 0);
    q->ExecQuery();
    // The rows are filled by position in the push_back below, so the order of these members has to
    // match it.
    struct TTexto {
        std::string Codigo, Titulo, Texto;
        int Tipo;
    };
    std::vector<TTexto> textos;
    for (; !q->Eof(); q->Next())
        textos.push_back({Trim(Texto(*q, "CODIGO")), Texto(*q, "TITULO"), Texto(*q, "TEXTO"),
                          q->FieldByName("TIPO")->AsInteger()});
    q->Close();
    // Each of the two loops advances once for each text, written or not: 10 texts make 20 steps.
    if (FProgresso) Progredir(status, static_cast<int>(textos.size()) * 2);
    for (const TTexto& t : textos) {
        if (t.Tipo == 0) {
            auto r = Declaracao.Registro0450();
            r.SetInfComplementar(t.Codigo);
            std::string texto = GetMemoString(t.Texto, 255);
            // A complementary text that is blank falls back to its title. The 0460 loop below has
            // no such fallback.
            if (Trim(texto).empty()) texto = t.Titulo;
            r.SetTexto(texto);
            r.Gravar();
        }
        Avancar();
    }
    for (const TTexto& t : textos) {
        if (t.Tipo == 1) {
            auto r = Declaracao.Registro0460();
            r.SetObsFiscal(t.Codigo);
            r.SetTexto(GetMemoString(t.Texto, 255));
            r.Gravar();
        }
        Avancar();
    }
}

// The accounts are taken from the whole chart, without regard to the period; the cost centres come
// from a selection bound to it.
void TDMSPED::GerarRegistros0500_0600(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros 0500: Plano de contas contábeis", 0);
    {
        // Accounts without a classification are left out, and equal classifications are ordered by
        // CODIGO.
        auto q = Consulta(
            "select DATA, NATUREZA, ANALITICA, GRAU, CLASSIFICACAO, DESCRICAO, CODIGO_CONTABIL from CONTAS "
            "where CLASSIFICACAO is not null order by CLASSIFICACAO, CODIGO");
        q->ExecQuery();
        if (FProgresso) Progredir("Processando registros 0500: Plano de contas contábeis", q->RecordCount());
        for (; !q->Eof(); q->Next()) {
            auto r = Declaracao.Registro0500();
            if (!q->FieldByName("DATA")->IsNull()) r.SetData(q->FieldByName("DATA")->AsDateTime());
            r.SetNatureza(Format("%.2d", {q->FieldByName("NATUREZA")->AsInteger()}));
            // Any value other than 0 makes the account analytic (A); 0 makes it synthetic (S).
            r.SetTipoConta(q->FieldByName("ANALITICA")->AsInteger() != 0 ? "A" : "S");
            SeHouver(r, &TRegistro0500::SetNivel, Texto(*q, "GRAU"));
            r.SetCodConta(Texto(*q, "CODIGO_CONTABIL"));
            // Copy counts from 1, so this keeps the first 60 characters.
            r.SetNome(Copy(Texto(*q, "DESCRICAO"), 1, 60));
            r.Gravar();
            Avancar();
        }
        q->Close();
    }
    Progredir("Processando registros 0600: Centro de custos", 0);
    auto q = Consulta(sped::SQLRegistro0600());
    LigarPeriodo(*q, FDataInicial, FDataFinal);
    q->ExecQuery();
    if (FProgresso) Progredir("Processando registros 0600: Centro de custos", q->RecordCount());
    for (; !q->Eof(); q->Next()) {
        auto r = Declaracao.Registro0600();
        // A cost centre without an inclusion date is still declared, with the date unset.
        if (!q->FieldByName("DATA_INCLUSAO")->IsNull()) r.SetData(q->FieldByName("DATA_INCLUSAO")->AsDateTime());
        r.SetCodigo(Texto(*q, "CODIGO"));
        r.SetNome(Texto(*q, "DESCRICAO"));
        r.Gravar();
        Avancar();
    }
    q->Close();
}

}  // namespace quarv

/*
 * Models PIX charge bodies as trees of schema objects: a charge holds its calendar, debtor,
 * location and amount as members, and Clear, IsEmpty and the DoWriteToJSon/DoReadFromJSon pair are
 * overridden along the tree. Fields common to both kinds of charge sit in TREZoPIXCobBase, and two
 * templates wrap a body to add one more field, the status of a revision or the payments of a
 * returned charge. Requests can also be filled from INI, where a revision reuses the key reader of
 * the request it derives from. The constructors of returned bodies mark which parts and fields are
 * required. Loading from INI adds to what is there, so call Clear before reusing a filled request.
 */
#pragma once
// The JSON bodies of immediate charges ("cob") and due-date charges
// ("cobv"): the create and revise requests, the charge as the provider
// returns it, the charge with its payments and the list query results.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "payments/pix/REZoPIXSchemas.h"

namespace quarv {

// ---- immediate charges ----------------------------------------------------------------------

// A charge body of the class Base with the charge's status ("status") after
// it, as a revision request carries it.
template <class Base>
class TREZoPIXComStatus : public Base {
public:
    // A virtual call inside a constructor reaches no further than the class being built, so the
    // Clear run by Base's constructor cannot touch status. This call runs the chain again from
    // this level down.
    explicit TREZoPIXComStatus(std::string nome = {}) : Base(std::move(nome)) { Clear(); }
    TREZoPIXStatusCobranca status = TREZoPIXStatusCobranca::stcNENHUM;
    void Clear() override {
        Base::Clear();
        status = TREZoPIXStatusCobranca::stcNENHUM;
    }
    // A status alone makes the revision non-empty: with the charge fields blank and just status
    // set, this returns false.
    bool IsEmpty() const override { return Base::IsEmpty() && status == TREZoPIXStatusCobranca::stcNENHUM; }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override {
        Base::DoWriteToJSon(o);
        pixjson::Texto(o, "status", PIXStatusCobrancaToString(status));
    }
    void DoReadFromJSon(const json::TJSONObject& o) override {
        Base::DoReadFromJSon(o);
        // JSON carries the status as text, so this conversion and PIXStatusCobrancaToString must
        // agree on the texts for a status to survive a round trip. The INI form differs: there the
        // status is given by position.
        status = StringToPIXStatusCobranca(pixjson::LerTexto(o, "status"));
    }
};

// A charge as the provider returns it (the class Base) with the payments
// received for it ("pix").
template <class Base>
class TREZoPIXComPagamentos : public Base {
public:
    explicit TREZoPIXComPagamentos(std::string nome = {}) : Base(std::move(nome)) { Clear(); }
    TREZoPIXArray pix{"pix"};
    void Clear() override {
        Base::Clear();
        pix.Clear();
    }
    // One payment is enough to make the charge count as filled, even if its own fields are blank.
    bool IsEmpty() const override { return Base::IsEmpty() && pix.IsEmpty(); }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override {
        Base::DoWriteToJSon(o);
        // The array receives the charge's own object, not a nested one, and was built with the
        // name "pix", so the payments sit beside the charge's fields.
        pix.WriteToJSon(o);
    }
    void DoReadFromJSon(const json::TJSONObject& o) override {
        Base::DoReadFromJSon(o);
        pix.ReadFromJSon(o);
    }
};

// One class serves the request and the returned charge through the two aliases below. A change
// here therefore affects both directions; what a returned calendar must contain is set by
// TREZoPIXCobGerada's constructor, not here.
class TREZoPIXCalendarioCobBase : public TREZoPIXSchema {
public:
    TREZoPIXCalendarioCobBase() : TREZoPIXSchema("calendario") { Clear(); }
    rtl::TDateTime apresentacao = 0, criacao = 0;
    // A TDateTime holds no time zone, so the offset of each moment travels in its own field. Copy
    // or change a moment together with its bias, or it will denote another instant.
    int apresentacao_Bias = 0, criacao_Bias = 0;
    int expiracao = 0;
    void Clear() override;
    bool IsEmpty() const override;
    void Assign(const TREZoPIXCalendarioCobBase& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};
using TREZoPIXCalendarioCobSolicitada = TREZoPIXCalendarioCobBase;
using TREZoPIXCalendarioCobGerada = TREZoPIXCalendarioCobBase;

class TREZoPIXInfoAdicional : public TREZoPIXSchema {
public:
    explicit TREZoPIXInfoAdicional(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {
        // Both halves of the pair are named as required, although IsEmpty treats a pair with just
        // one of them as filled.
        ExigirCampos({"nome", "valor"});
    }
    const std::string& nome() const { return fnome; }
    void Setnome(std::string_view v);
    const std::string& valor() const { return fvalor; }
    void Setvalor(std::string_view v);
    void Clear() override { fnome.clear(); fvalor.clear(); }
    bool IsEmpty() const override { return fnome.empty() && fvalor.empty(); }
    // Takes the common base type, so code that knows the items just as schemas can still copy a
    // pair.
    void AssignSchema(const TREZoPIXSchema& s) override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
    // Kept out of public reach so that outside code stores values through Setnome and Setvalor.
    std::string fnome, fvalor;
};

class TREZoPIXInfoAdicionalArray : public TREZoPIXArrayDe<TREZoPIXInfoAdicional> {
public:
    TREZoPIXInfoAdicionalArray() : TREZoPIXArrayDe("infoAdicionais") {}
    TREZoPIXInfoAdicional* New() override;
    // The method is const but hands out a mutable item, so a const list does not protect its pairs
    // from being changed by the caller.
    TREZoPIXInfoAdicional* Find(std::string_view nome) const;
};

class TREZoPIXRetirada : public TREZoPIXSchema {
public:
    TREZoPIXRetirada() : TREZoPIXSchema("retirada") {}
    // Withdrawal and change are the same type under different names. Both are built with the same
    // provider field name, which TREZoPIXCobGerada also lists as required for the two of them.
    TREZoPIXSaqueTroco saque{"saque", "prestadorDoServicoDeSaque"};
    TREZoPIXSaqueTroco troco{"troco", "prestadorDoServicoDeSaque"};
    void Clear() override { saque.Clear(); troco.Clear(); }
    bool IsEmpty() const override { return saque.IsEmpty() && troco.IsEmpty(); }
    void Assign(const TREZoPIXRetirada& s) { saque.Assign(s.saque); troco.Assign(s.troco); }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIXCobValor : public TREZoPIXSchema {
public:
    TREZoPIXCobValor() : TREZoPIXSchema("valor") {}
    rtl::Currency original;
    bool modalidadeAlteracao = false;
    TREZoPIXRetirada retirada;
    void Clear() override;
    // modalidadeAlteracao does not take part: with original at zero and no retirada, the amount is
    // empty even when that flag is true.
    bool IsEmpty() const override { return original == rtl::Currency() && retirada.IsEmpty(); }
    void Assign(const TREZoPIXCobValor& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIXCobBase : public TREZoPIXSchema {
public:
    // Does not call Clear, unlike the concrete charges derived from it; the strings and the list
    // start out empty by themselves. The name is optional because a charge may be a whole body,
    // while nested parts are given a name.
    explicit TREZoPIXCobBase(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    const std::string& chave() const { return fchave; }
    void Setchave(std::string_view v);
    const std::string& solicitacaoPagador() const { return fsolicitacaoPagador; }
    void SetsolicitacaoPagador(std::string_view v);
    TREZoPIXInfoAdicionalArray infoAdicionais;
    void Clear() override;
    bool IsEmpty() const override;
    // Fills a request from INI content or an INI file (PixIniDe) without
    // clearing it first; nothing in the base.
    virtual void LoadFromIni(std::string_view aIniStr) { (void)aIniStr; }

protected:
    // The pairs of the sections "infoAdicionais001", "infoAdicionais002" ...
    // up to the first one missing, appended through the pair's setters.
    void LerInfoAdicionaisIni(const rtl::TMemIniFile& ini);
    // The section's keys (LerIni) and, for a revision, its "status" (the
    // status's position).
    void CarregarIni(std::string_view aIniStr, const char* Secao, TREZoPIXStatusCobranca* status = nullptr);
    // Hook for the keys of one section. The section name is a parameter because the same reader
    // serves two sections: TREZoPIXCobRevisada inherits the reader of TREZoPIXCobSolicitada, and
    // the due-date pair works alike. A key added to a request's reader is thus read for its
    // revision too.
    virtual void LerIni(const rtl::TMemIniFile& ini, const char* Secao) { (void)ini, (void)Secao; }
    // This class overrides neither DoWriteToJSon nor DoReadFromJSon. The helpers let derived
    // charges handle the shared fields from their own overrides, at the place in the body they
    // choose.
    void EscreverBase(json::TJSONObject& o) const;
    void LerBase(const json::TJSONObject& o);
    void AssignBase(const TREZoPIXCobBase& s);
    std::string fchave, fsolicitacaoPagador;
};

class TREZoPIXCobSolicitada : public TREZoPIXCobBase {
public:
    // Runs this class's own Clear even when a TREZoPIXCobRevisada is being built; the wrapper's
    // constructor then clears once more with status included.
    explicit TREZoPIXCobSolicitada(std::string nome = {}) : TREZoPIXCobBase(std::move(nome)) { Clear(); }
    TREZoPIXCalendarioCobSolicitada calendario;
    TREZoPIXDevedor devedor{"devedor"};
    // A request uses the short location type, whereas TREZoPIXCobGerada holds
    // TREZoPIXLocationCompleta under the same name "loc". The two are different classes, so
    // copying a returned charge into a request needs a conversion for this part.
    TREZoPIXLocationCobSolicitada loc{"loc"};
    TREZoPIXCobValor valor;
    void Clear() override;
    bool IsEmpty() const override;
    void Assign(const TREZoPIXCobSolicitada& s);
    // Section "CobSolicitada"; the key and the message kept as read.
    void LoadFromIni(std::string_view aIniStr) override;

protected:
    void LerIni(const rtl::TMemIniFile& ini, const char* Secao) override;
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIXCobRevisada : public TREZoPIXComStatus<TREZoPIXCobSolicitada> {
public:
    using TREZoPIXComStatus::TREZoPIXComStatus;
    // Section "CobRevisada", with "status" (the status's position).
    void LoadFromIni(std::string_view aIniStr) override;
};

// Adds the copy-and-paste text to the shared fields. Both returned charges and the due-date
// request derive from it; the immediate request derives straight from TREZoPIXCobBase and has no
// such field.
class TREZoPIXCobBaseCopiaCola : public TREZoPIXCobBase {
public:
    using TREZoPIXCobBase::TREZoPIXCobBase;
    std::string pixCopiaECola;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    // Separate from EscreverBase, so a derived charge that wants both sets of fields has to call
    // both helpers, and likewise both readers.
    void EscreverCopiaCola(json::TJSONObject& o) const;
    void LerCopiaCola(const json::TJSONObject& o);
};

class TREZoPIXCobGerada : public TREZoPIXCobBaseCopiaCola {
public:
    // Members are already constructed when this body runs, which is why their requirements can be
    // set here. The rules belong to this use of the shared types: the same calendar and amount
    // classes in a request do not get them.
    explicit TREZoPIXCobGerada(std::string nome = {}) : TREZoPIXCobBaseCopiaCola(std::move(nome)) {
        calendario.SetObrigatorio(true);
        valor.SetObrigatorio(true);
        ExigirCampos({"txid", "revisao", "status", "chave"});
        calendario.ExigirCampos({"criacao", "expiracao"});
        // Names the fields of loc without marking loc itself as required, in contrast to
        // calendario and valor above.
        loc.ExigirCampos({"id", "location", "tipoCob", "criacao"});
        // Both pointers have the same type, so the compiler can deduce the list from the bare
        // braces.
        for (TREZoPIXSaqueTroco* r : {&valor.retirada.saque, &valor.retirada.troco})
            r->ExigirCampos({"valor", "modalidadeAgente", "prestadorDoServicoDeSaque"});
        Clear();
    }
    TREZoPIXCalendarioCobGerada calendario;
    const std::string& txId() const { return ftxId; }
    void SettxId(std::string_view v);
    int revisao = 0;
    TREZoPIXDevedor devedor{"devedor"};
    TREZoPIXLocationCompleta loc{"loc"};
    // A text of the charge itself, apart from loc, which has a "location" field of its own.
    std::string location;
    TREZoPIXStatusCobranca status = TREZoPIXStatusCobranca::stcNENHUM;
    TREZoPIXCobValor valor;
    void Clear() override;
    bool IsEmpty() const override;
    void Assign(const TREZoPIXCobGerada& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
    std::string ftxId;
};

class TREZoPIXCobCompleta : public TREZoPIXComPagamentos<TREZoPIXCobGerada> {
public:
    using TREZoPIXComPagamentos::TREZoPIXComPagamentos;
    void AssignSchema(const TREZoPIXSchema& s) override;
    // Hides the Assign inherited from TREZoPIXCobGerada, whose parameter type knows nothing of the
    // payments in pix.
    void Assign(const TREZoPIXCobCompleta& s);
};
using TREZoPIXCobCompletaArray = TREZoPIXArrayDe<TREZoPIXCobCompleta>;

// Used by the results of both list queries, immediate and due-date, so a change to these fields
// reaches both.
class TREZoPIXParametrosConsultaCob : public TREZoPIXSchema {
public:
    TREZoPIXParametrosConsultaCob() : TREZoPIXSchema("parametros") {
        paginacao.SetObrigatorio(true);
        ExigirCampos({"inicio", "fim"});
        Clear();
    }
    rtl::TDateTime inicio = 0, fim = 0;
    // status is plain text here, not the TREZoPIXStatusCobranca used by the charges; comparing the
    // two needs a conversion.
    std::string cpf, cnpj, status;
    // A plain bool has two states, so a filter that was not given and one given as false look the
    // same here.
    bool locationPresente = false;
    TREZoPIXPaginacao paginacao;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIXCobsConsultadas : public TREZoPIXSchema {
public:
    // No Clear is needed in the body, as the two members put themselves into their starting state.
    explicit TREZoPIXCobsConsultadas(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {
        parametros.SetObrigatorio(true);
        cobs.SetObrigatoria(true);
    }
    TREZoPIXParametrosConsultaCob parametros;
    TREZoPIXCobCompletaArray cobs{"cobs"};
    void Clear() override { parametros.Clear(); cobs.Clear(); }
    bool IsEmpty() const override { return parametros.IsEmpty() && cobs.IsEmpty(); }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

// ---- due-date charges ---------------------------------------------------------------------------

enum class TREZoPIXValoresModalidade { pvmNenhum, pvmValorFixo, pvmPercentual };
// The enumerators carry no explicit numbers and so count from 0 (pdmNenhum) to 6
// (pdmPercentualDiaUtil). Inserting or reordering one changes the number of those after it.
enum class TREZoPIXDescontoModalidade {
    pdmNenhum, pdmValorFixo, pdmPercentual, pdmValorDiaCorrido, pdmValorDiaUtil, pdmPercentualDiaCorrido,
    pdmPercentualDiaUtil
};
// The order is part of the JSON format, because TREZoPIXModalidadeDe writes and reads the
// position: pjmValorDiasCorridos is 1, pjmValorDiasUteis is 5 and pjmPercentualAnoDiasUteis is 8.
// New values belong at the end.
enum class TREZoPIXJurosModalidade {
    pjmNenhum, pjmValorDiasCorridos, pjmPercentualDiaDiasCorridos, pjmPercentualMesDiasCorridos,
    pjmPercentualAnoDiasCorridos, pjmValorDiasUteis, pjmPercentualDiaDiasUteis, pjmPercentualMesDiasUteis,
    pjmPercentualAnoDiasUteis
};

class TREZoPIXCalendarioCobVBase : public TREZoPIXSchema {
public:
    TREZoPIXCalendarioCobVBase() : TREZoPIXSchema("calendario") { Clear(); }
    rtl::TDateTime criacao() const { return fcriacao; }
    // Keeps the date and drops the time of day: 45000.75 is stored as 45000. The immediate
    // charge's calendar, by contrast, keeps criacao as a full moment in a public field.
    void Setcriacao(rtl::TDateTime v) { fcriacao = rtl::DateOf(v); }
    int criacao_Bias = 0;
    rtl::TDateTime dataDeVencimento() const { return fdataDeVencimento; }
    // Cut to the day as well, so two due dates on the same day compare equal whatever time the
    // caller passed.
    void SetdataDeVencimento(rtl::TDateTime v) { fdataDeVencimento = rtl::DateOf(v); }
    int validadeAposVencimento = 0;
    void Clear() override;
    bool IsEmpty() const override;
    void Assign(const TREZoPIXCalendarioCobVBase& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
    // Both values are whole days as long as they are written through the setters. Code in this
    // class or a derived one that assigns them directly has to apply DateOf itself.
    rtl::TDateTime fcriacao = 0, fdataDeVencimento = 0;
};
using TREZoPIXCalendarioCobVSolicitada = TREZoPIXCalendarioCobVBase;
using TREZoPIXCalendarioCobVGerada = TREZoPIXCalendarioCobVBase;

// Fine and rebate (TREZoPIXValoresModalidade) and interest (TREZoPIXJurosModalidade).
template <class M>
class TREZoPIXModalidadeDe : public TREZoPIXSchema {
public:
    // The name has no default, since one type stands for several parts of the amount and just the
    // name tells "multa" from "abatimento".
    explicit TREZoPIXModalidadeDe(std::string nome) : TREZoPIXSchema(std::move(nome)) {}
    // M{} is the enumerator with value 0, so an enum used here must have its "none" entry first,
    // as pvmNenhum and pjmNenhum are.
    M modalidade{};
    rtl::Currency valorPerc;
    void Clear() override { modalidade = M{}; valorPerc = rtl::Currency(); }
    bool IsEmpty() const override { return modalidade == M{} && valorPerc == rtl::Currency(); }
    void Assign(const TREZoPIXModalidadeDe& s) { modalidade = s.modalidade; valorPerc = s.valorPerc; }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override {
        pixjson::Inteiro(o, "modalidade", static_cast<int>(modalidade));
        // The modality is written even when it is 0, but the value just when above zero: modality
        // 2 with 1.50 gives both fields, modality 2 with 0 gives "modalidade" alone.
        if (valorPerc > rtl::Currency()) pixjson::Valor(o, "valorPerc", valorPerc, true);
    }
    void DoReadFromJSon(const json::TJSONObject& o) override {
        // The number is taken as a position in M, so the same 2 becomes pvmPercentual for a fine
        // and pjmPercentualDiaDiasCorridos for interest.
        modalidade = static_cast<M>(pixjson::LerInteiro(o, "modalidade"));
        valorPerc = pixjson::LerValor(o, "valorPerc");
    }
};
using TREZoPIXModalidadeValor = TREZoPIXModalidadeDe<TREZoPIXValoresModalidade>;
using TREZoPIXJuros = TREZoPIXModalidadeDe<TREZoPIXJurosModalidade>;

class TREZoPIXDescontoDataFixa : public TREZoPIXSchema {
public:
    explicit TREZoPIXDescontoDataFixa(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {
        ExigirCampos({"data", "valorPerc"});
    }
    rtl::TDateTime data = 0;
    rtl::Currency valorPerc;
    void Clear() override { data = rtl::TDateTime(); valorPerc = rtl::Currency(); }
    // Joined with "or", unlike the other IsEmpty tests here: an entry needs both its date and its
    // value to count. A date of 45000 with a value of 0 is empty, and so is a value of 5.00
    // without a date.
    bool IsEmpty() const override { return double(data) == 0 || valorPerc == rtl::Currency(); }
    void AssignSchema(const TREZoPIXSchema& s) override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIXDescontosDataFixa : public TREZoPIXArrayDe<TREZoPIXDescontoDataFixa> {
public:
    // The array's name is the singular "descontoDataFixa", while the member holding it in
    // TREZoPIXDesconto is plural; searching for one spelling misses the other.
    TREZoPIXDescontosDataFixa() : TREZoPIXArrayDe("descontoDataFixa") {}
    TREZoPIXDescontoDataFixa* New() override;
};

// Holds two forms of discount side by side, one valorPerc for the whole charge and a list of
// values tied to dates. That list is why it is a class of its own and not another
// TREZoPIXModalidadeDe.
class TREZoPIXDesconto : public TREZoPIXSchema {
public:
    TREZoPIXDesconto() : TREZoPIXSchema("desconto") {}
    TREZoPIXDescontoModalidade modalidade = TREZoPIXDescontoModalidade::pdmNenhum;
    rtl::Currency valorPerc;
    TREZoPIXDescontosDataFixa descontosDataFixa;
    void Clear() override;
    bool IsEmpty() const override;
    void Assign(const TREZoPIXDesconto& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIXCobVValor : public TREZoPIXSchema {
public:
    TREZoPIXCobVValor() : TREZoPIXSchema("valor") {}
    rtl::Currency original;
    TREZoPIXModalidadeValor abatimento{"abatimento"};
    TREZoPIXDesconto desconto;
    // Interest has its own enum with nine values, whereas abatimento and multa share the one with
    // three, so their modality numbers are not interchangeable.
    TREZoPIXJuros juros{"juros"};
    TREZoPIXModalidadeValor multa{"multa"};
    void Clear() override;
    bool IsEmpty() const override;
    void Assign(const TREZoPIXCobVValor& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIXCobVSolicitada : public TREZoPIXCobBaseCopiaCola {
public:
    explicit TREZoPIXCobVSolicitada(std::string nome = {}) : TREZoPIXCobBaseCopiaCola(std::move(nome)) { Clear(); }
    TREZoPIXCalendarioCobVSolicitada calendario;
    // A due-date charge uses TREZoPIXDadosDevedor, not the TREZoPIXDevedor of immediate charges,
    // both in the request and in the returned charge.
    TREZoPIXDadosDevedor devedor{"devedor"};
    TREZoPIXLocationCobSolicitada loc{"loc"};
    TREZoPIXCobVValor valor;
    void Clear() override;
    bool IsEmpty() const override;
    // Section "CobVSolicitada"; the key and the message through their setters.
    void LoadFromIni(std::string_view aIniStr) override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
    void LerIni(const rtl::TMemIniFile& ini, const char* Secao) override;
};

class TREZoPIXCobVRevisada : public TREZoPIXComStatus<TREZoPIXCobVSolicitada> {
public:
    using TREZoPIXComStatus::TREZoPIXComStatus;
    // Section "CobVRevisada", with "status" (the status's position).
    void LoadFromIni(std::string_view aIniStr) override;
};

class TREZoPIXCobVGerada : public TREZoPIXCobBaseCopiaCola {
public:
    explicit TREZoPIXCobVGerada(std::string nome = {}) : TREZoPIXCobBaseCopiaCola(std::move(nome)) {
        // The four members are of different classes, so the element type cannot be deduced from
        // bare braces; spelling out the list converts the addresses to the common base pointer.
        for (TREZoPIXSchema* g : std::initializer_list<TREZoPIXSchema*>{&calendario, &devedor, &recebedor, &valor})
            g->SetObrigatorio(true);
        ExigirCampos({"txid", "revisao", "status", "chave"});
        calendario.ExigirCampos({"criacao", "dataDeVencimento", "validadeAposVencimento"});
        recebedor.ExigirCampos({"logradouro", "cidade", "uf", "cep"});
        loc.ExigirCampos({"id", "location", "tipoCob", "criacao"});
        for (TREZoPIXSchema* m : std::initializer_list<TREZoPIXSchema*>{&valor.multa, &valor.juros, &valor.abatimento})
            m->ExigirCampos({"modalidade", "valorPerc"});
        // Just the modality is required, unlike the three parts above, because the discount's
        // values may stand in the dated list, whose entries require their own "data" and
        // "valorPerc".
        valor.desconto.ExigirCampos({"modalidade"});
        Clear();
    }
    TREZoPIXCalendarioCobVGerada calendario;
    // A plain member, while TREZoPIXCobGerada puts SettxId in front of its own; generic code over
    // both charges cannot treat the two alike.
    std::string txId;
    int revisao = 0;
    TREZoPIXDadosDevedor devedor{"devedor"};
    TREZoPIXDadosRecebedor recebedor{"recebedor"};
    TREZoPIXLocationCompleta loc{"loc"};
    TREZoPIXStatusCobranca status = TREZoPIXStatusCobranca::stcNENHUM;
    TREZoPIXCobVValor valor;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIXCobVCompleta : public TREZoPIXComPagamentos<TREZoPIXCobVGerada> {
public:
    using TREZoPIXComPagamentos::TREZoPIXComPagamentos;
    // Copies from a schema reference, as TREZoPIXCobCompleta does, but with no typed Assign
    // declared beside it.
    void AssignSchema(const TREZoPIXSchema& s) override;
};
using TREZoPIXCobVCompletaArray = TREZoPIXArrayDe<TREZoPIXCobVCompleta>;

class TREZoPIXCobsVConsultadas : public TREZoPIXSchema {
public:
    explicit TREZoPIXCobsVConsultadas(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {
        parametros.SetObrigatorio(true);
        cobs.SetObrigatoria(true);
    }
    // The same parameter class as in TREZoPIXCobsConsultadas; the two results differ in the type
    // of charge they list.
    TREZoPIXParametrosConsultaCob parametros;
    TREZoPIXCobVCompletaArray cobs{"cobs"};
    void Clear() override { parametros.Clear(); cobs.Clear(); }
    bool IsEmpty() const override { return parametros.IsEmpty() && cobs.IsEmpty(); }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

}  // namespace quarv

#include "data/StatCurves.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace StatCurves {

namespace {

// Each level's tier rates (index level - 1), looked up once for a whole table of units.
struct LevelRates {
    std::vector<float> hp, atk;
};

LevelRates RatesFor(int levels, const GameSettingProto& settings) {
    LevelRates rates;
    const std::size_t count = static_cast<std::size_t>(std::max(levels, 0));
    rates.hp.reserve(count);
    rates.atk.reserve(count);
    for (int level = 1; level <= levels; ++level) {
        rates.hp.push_back(settings.GetUpgradeHpValue(level));
        rates.atk.push_back(settings.GetUpgradeAttackValue(level));
    }
    return rates;
}

UnitStatCurve CurveFrom(float maxHp, float attack, int baseLevel, int levels, const LevelRates& rates) {
    UnitStatCurve curve;
    const std::size_t count = static_cast<std::size_t>(std::max(levels, 0));
    curve.hp.reserve(count);
    curve.atk.reserve(count);
    float hp = 0, atk = 0;
    for (int level = 1; level <= levels; ++level) {
        if (level <= baseLevel) {
            hp = maxHp;
            atk = attack;
        } else {
            hp = hp + std::floor(hp * rates.hp[static_cast<std::size_t>(level - 1)]);
            atk = atk + std::floor(atk * rates.atk[static_cast<std::size_t>(level - 1)]);
        }
        curve.hp.push_back(hp);
        curve.atk.push_back(atk);
    }
    return curve;
}

}  // namespace

UnitStatCurve UnitCurve(float maxHp, float attack, int baseLevel, int levels, const GameSettingProto& settings) {
    return CurveFrom(maxHp, attack, baseLevel, levels, RatesFor(levels, settings));
}

std::vector<float> SkillCurve(const SkillProto& skill, int levels, const GameSettingProto& settings) {
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(std::max(levels, 0)));
    float value = 0;
    for (int level = 1; level <= levels; ++level) {
        if (level <= skill.Level) {
            value = skill.Damage;
        } else if (skill.PercentType == SkillPercentType::Value) {
            value = value + std::floor(value * settings.GetUpgradeAttackValue(level));
        } else {
            // A fixed share of the base damage each level, not floored.
            bool onAnimals = skill.ApplyType == SkillApplyType::Animal || skill.ApplyType == SkillApplyType::Both;
            value = value + skill.Damage / (onAnimals ? 10.0f : 20.0f);
        }
        values.push_back(value);
    }
    return values;
}

namespace {

// Units whose curves are grown side by side: each level's step of one unit waits on the one
// before it, so a single curve runs at the latency of a multiply, a floor and an add, while a
// block of independent curves keeps the processor busy.
constexpr std::size_t kBlock = 16;

struct CurveSlot {
    float maxHp = 0, attack = 0;
    int baseLevel = 0;
    float* hp = nullptr;
    float* atk = nullptr;
};

#if defined(__SSE2__)
// floor() of four floats, exactly: the truncation, one less where it rounded a negative value up,
// the sign of the input kept (-0 stays -0); values of 2^23 and more (and not-a-number) are whole
// already and pass as they are.
inline __m128 Floor4(__m128 x) {
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 small = _mm_cmplt_ps(_mm_andnot_ps(sign, x), _mm_set1_ps(8388608.0f));
    __m128 t = _mm_cvtepi32_ps(_mm_cvttps_epi32(x));
    t = _mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, x), _mm_set1_ps(1.0f)));
    t = _mm_or_ps(t, _mm_and_ps(x, sign));
    return _mm_or_ps(_mm_and_ps(small, t), _mm_andnot_ps(small, x));
}

// The same steps as CurveFrom, in the same order, for up to kBlock units at once: four units to a
// register, four levels at a time turned into four consecutive levels of each unit for the store.
void GrowBlock(CurveSlot* slots, std::size_t count, int levels, const LevelRates& rates, float* spare) {
    constexpr std::size_t kGroups = kBlock / 4;
    const std::size_t groups = (count + 3) / 4;
    __m128 maxHp[kGroups], attack[kGroups], hp[kGroups], atk[kGroups];
    __m128i baseLevel[kGroups];
    float* hpOut[kBlock];
    float* atkOut[kBlock];
    for (std::size_t g = 0; g < groups; ++g) {
        alignas(16) float h[4], a[4];
        alignas(16) int b[4];
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const std::size_t u = 4 * g + lane;
            const bool used = u < count;
            h[lane] = used ? slots[u].maxHp : 0.0f;
            a[lane] = used ? slots[u].attack : 0.0f;
            b[lane] = used ? slots[u].baseLevel : 0;
            hpOut[u] = used ? slots[u].hp : spare;  // a lane without a unit writes to the spare curve
            atkOut[u] = used ? slots[u].atk : spare;
        }
        maxHp[g] = _mm_load_ps(h);
        attack[g] = _mm_load_ps(a);
        baseLevel[g] = _mm_load_si128(reinterpret_cast<const __m128i*>(b));
        hp[g] = atk[g] = _mm_setzero_ps();
    }
    auto step = [&](std::size_t g, int level, __m128& hpNow, __m128& atkNow) {
        const auto at = static_cast<std::size_t>(level - 1);
        const __m128 base = _mm_castsi128_ps(_mm_cmpgt_epi32(baseLevel[g], _mm_set1_epi32(level - 1)));
        const __m128 grownHp = _mm_add_ps(hp[g], Floor4(_mm_mul_ps(hp[g], _mm_set1_ps(rates.hp[at]))));
        const __m128 grownAtk = _mm_add_ps(atk[g], Floor4(_mm_mul_ps(atk[g], _mm_set1_ps(rates.atk[at]))));
        hp[g] = hpNow = _mm_or_ps(_mm_and_ps(base, maxHp[g]), _mm_andnot_ps(base, grownHp));
        atk[g] = atkNow = _mm_or_ps(_mm_and_ps(base, attack[g]), _mm_andnot_ps(base, grownAtk));
    };
    int level = 1;
    for (; level + 3 <= levels; level += 4) {
        const auto at = static_cast<std::size_t>(level - 1);
        for (std::size_t g = 0; g < groups; ++g) {
            __m128 h0, h1, h2, h3, a0, a1, a2, a3;
            step(g, level, h0, a0);
            step(g, level + 1, h1, a1);
            step(g, level + 2, h2, a2);
            step(g, level + 3, h3, a3);
            _MM_TRANSPOSE4_PS(h0, h1, h2, h3);
            _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
            const __m128 hpRows[4] = {h0, h1, h2, h3}, atkRows[4] = {a0, a1, a2, a3};
            for (std::size_t lane = 0; lane < 4; ++lane) {
                _mm_storeu_ps(hpOut[4 * g + lane] + at, hpRows[lane]);
                _mm_storeu_ps(atkOut[4 * g + lane] + at, atkRows[lane]);
            }
        }
    }
    for (; level <= levels; ++level) {
        const auto at = static_cast<std::size_t>(level - 1);
        for (std::size_t g = 0; g < groups; ++g) {
            __m128 h, a;
            step(g, level, h, a);
            alignas(16) float hs[4], as[4];
            _mm_store_ps(hs, h);
            _mm_store_ps(as, a);
            for (std::size_t lane = 0; lane < 4; ++lane) {
                hpOut[4 * g + lane][at] = hs[lane];
                atkOut[4 * g + lane][at] = as[lane];
            }
        }
    }
}
#else
// The same steps as CurveFrom, in the same order, for up to kBlock units at once.
void GrowBlock(CurveSlot* slots, std::size_t count, int levels, const LevelRates& rates, float*) {
    float hp[kBlock] = {}, atk[kBlock] = {};
    for (int level = 1; level <= levels; ++level) {
        const auto at = static_cast<std::size_t>(level - 1);
        const float hpRate = rates.hp[at], atkRate = rates.atk[at];
        for (std::size_t u = 0; u < count; ++u) {
            const CurveSlot& s = slots[u];
            const bool base = level <= s.baseLevel;
            hp[u] = base ? s.maxHp : hp[u] + std::floor(hp[u] * hpRate);
            atk[u] = base ? s.attack : atk[u] + std::floor(atk[u] * atkRate);
            s.hp[at] = hp[u];
            s.atk[at] = atk[u];
        }
    }
}
#endif

template <typename Row>
void FillUnitCurves(const Table<Row>& rows, int levels, const GameSettingProto& settings, Table<UnitStatCurve>& out) {
    out.Clear();
    out.Reserve(rows.size());
    const LevelRates rates = RatesFor(levels, settings);
    const std::size_t count = static_cast<std::size_t>(std::max(levels, 0));
    for (const auto& [id, row] : rows) {
        UnitStatCurve curve;
        curve.hp.resize(count);
        curve.atk.resize(count);
        out.Add(id, std::move(curve));
    }
    // A row whose ID came twice is not in `rows`, so the curves line up with the rows by position.
    CurveSlot slots[kBlock];
    std::vector<float> spare(rows.size() % 4 ? count : 0);
    std::size_t filled = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows.EntryAt(i).second;
        UnitStatCurve& curve = *out.Find(rows.EntryAt(i).first);
        slots[filled++] = {row.MaxHP, row.AttackDamage, row.Level, curve.hp.data(), curve.atk.data()};
        if (filled == kBlock || i + 1 == rows.size()) {
            GrowBlock(slots, filled, levels, rates, spare.data());
            filled = 0;
        }
    }
}

}  // namespace

void SetupMonsterStatus(TableSet& set) { FillUnitCurves(set.Monsters, kMonsterLevels, set.GameSettings, set.MonsterStats); }

void SetupPVPMonsterStatus(TableSet& set) {
    FillUnitCurves(set.PVP_Monsters, kMonsterLevels, set.GameSettings, set.PVPMonsterStats);
}

void SetupSummonStatus(TableSet& set) {
    FillUnitCurves(set.Animals, set.GameSettings.CardMaxLevel, set.GameSettings, set.AnimalStats);
}

void SetupSkillStatus(TableSet& set) {
    set.SkillStats.Clear();
    set.SkillStats.Reserve(set.Skills.size());
    for (const auto& [id, skill] : set.Skills)
        set.SkillStats.Add(id, SkillCurve(skill, set.GameSettings.CardMaxLevel, set.GameSettings));
}

}  // namespace StatCurves

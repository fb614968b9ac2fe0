/*
 * Keeps a constant table of technical indicator descriptions and links each row into the shared
 * indicator list while this file's namespace-scope variables are initialized. The named schema
 * constants hold JSON parameter schemas that two or more rows share, such as an indicator and its
 * alias; other schemas are written inline in their rows. Each query flattens a list into record
 * pointers and passes them, with item() as the formatter, to a registry_walk helper. The list
 * itself is constant-initialized in indicator_metadata_list(), so registration here does not
 * depend on the order in which files are initialized.
 */
#include "strategies/registry/indicator_registry.hpp"

#include <array>

#include "strategies/registry/queries.hpp"

namespace velmoric::strategies {
namespace {

// Every schema below is a JSON Schema style object whose properties each give a type and a
// default; raw string literals keep the quotes unescaped. This one is used by chaikin_oscillator
// and cmo, so both ids report fastPeriod 3 and slowPeriod 10. Editing it changes both rows at
// once.
constexpr std::string_view kChaikinOscillatorParams =
    R"({"type":"object","properties":{"fastPeriod":{"type":"integer","default":3},"slowPeriod":{"type":"integer","default":10}}})";
// Shared by ichimoku_cloud and ichimoku, with four integer periods: short 9, medium 26, long 52
// and close 26. The two ids stay in step only because they reference this one constant.
constexpr std::string_view kIchimokuCloudParams =
    R"({"type":"object","properties":{"short":{"type":"integer","default":9},"medium":{"type":"integer","default":26},"long":{"type":"integer","default":52},"close":{"type":"integer","default":26}}})";
// Shared by four rows: macd, percentage_price_oscillator, percentage_volume_oscillator and pvo,
// all with defaults 12, 26 and 9. Giving one of them a different default needs a schema of its
// own.
constexpr std::string_view kFastSlowSignalParams =
    R"({"type":"object","properties":{"fastPeriod":{"type":"integer","default":12},"slowPeriod":{"type":"integer","default":26},"signalPeriod":{"type":"integer","default":9}}})";
// The most widely shared schema: a single integer period of 14. It is used across the momentum,
// trend, volatility, volume and shared categories, by rows such as williams_r, adx, atr,
// ulcer_index, emv and correlation. Changing this default moves all of those rows at once. rsi
// writes its period 14 inline, so rsi does not follow such a change.
constexpr std::string_view kPeriod14Params =
    R"({"type":"object","properties":{"period":{"type":"integer","default":14}}})";
// Shared by ultimate_oscillator and uo. The three windows default to 7, 14 and 28, each double the
// one before.
constexpr std::string_view kUltimateOscillatorParams =
    R"({"type":"object","properties":{"period1":{"type":"integer","default":7},"period2":{"type":"integer","default":14},"period3":{"type":"integer","default":28}}})";
// Shared by revin_momentum_oscillator and rmo. It has four integer settings: period 20, fastPeriod
// 10, slowPeriod 30 and rsiPeriod 14.
constexpr std::string_view kRevinMomentumOscillatorParams =
    R"({"type":"object","properties":{"period":{"type":"integer","default":20},"fastPeriod":{"type":"integer","default":10},"slowPeriod":{"type":"integer","default":30},"rsiPeriod":{"type":"integer","default":14}}})";
// A single period of 20, shared by eight rows: cci, vwma, kc, keltner_channel, zs, z_score,
// chaikin_money_flow and cmf. These rows span the trend, volatility and volume categories, so a
// change here reaches all three.
constexpr std::string_view kPeriod20Params =
    R"({"type":"object","properties":{"period":{"type":"integer","default":20}}})";
// Period 12, used only by dema and ema. tema takes kPeriod2Params instead, so the exponential
// averages do not share one default.
constexpr std::string_view kPeriod12Params =
    R"({"type":"object","properties":{"period":{"type":"integer","default":12}}})";
// Shared by kama and kaufman_adaptive_moving_average: period 10, fast 2 and slow 30.
constexpr std::string_view kKamaParams =
    R"({"type":"object","properties":{"period":{"type":"integer","default":10},"fast":{"type":"integer","default":2},"slow":{"type":"integer","default":30}}})";
// Period 10 for kaufman_efficiency_ratio and its alias er. kama's own period of 10 lives in
// kKamaParams, so the two defaults are edited separately.
constexpr std::string_view kPeriod10Params =
    R"({"type":"object","properties":{"period":{"type":"integer","default":10}}})";
// A period of 4, shared by eleven rows: moving_max, moving_min, moving_sum, rma,
// rolling_moving_average, tma, trix, dc, donchian_channel, mstd and moving_standard_deviation.
constexpr std::string_view kPeriod4Params =
    R"({"type":"object","properties":{"period":{"type":"integer","default":4}}})";
// Period 2, used by sma and tema.
constexpr std::string_view kPeriod2Params =
    R"({"type":"object","properties":{"period":{"type":"integer","default":2}}})";
// Shared by ab and acceleration_bands: an integer period of 20 and a multiplier of 4. The
// multiplier is typed number, so a fractional value fits the schema.
constexpr std::string_view kAccelerationBandsParams =
    R"({"type":"object","properties":{"period":{"type":"integer","default":20},"multiplier":{"type":"number","default":4}}})";
// Shared by bb and bollinger_bands, with stdDev a number defaulting to 2. ttm_squeeze writes its
// own bbPeriod and bbStdDev inline rather than using this constant.
constexpr std::string_view kBollingerBandsParams =
    R"({"type":"object","properties":{"period":{"type":"integer","default":20},"stdDev":{"type":"number","default":2}}})";
// Period 90, shared by bbw and bollinger_bands_width. It is independent of the period 20 in
// kBollingerBandsParams.
constexpr std::string_view kPeriod90Params =
    R"({"type":"object","properties":{"period":{"type":"integer","default":90}}})";
// Period 22 for chandelier_exit and its alias ce.
constexpr std::string_view kPeriod22Params =
    R"({"type":"object","properties":{"period":{"type":"integer","default":22}}})";
// Shared by po and projection_oscillator: period 14 and smooth 3.
constexpr std::string_view kProjectionOscillatorParams =
    R"({"type":"object","properties":{"period":{"type":"integer","default":14},"smooth":{"type":"integer","default":3}}})";
// Shared by revin_width_percentile and rwp. Its period 20, atrPeriod 14 and s1Mult 1.5 repeat the
// first three defaults of the inline revin_ribbons schema, but as a separate literal; lookback 100
// appears only here.
constexpr std::string_view kRevinWidthPercentileParams =
    R"({"type":"object","properties":{"period":{"type":"integer","default":20},"atrPeriod":{"type":"integer","default":14},"s1Mult":{"type":"number","default":1.5},"lookback":{"type":"integer","default":100}}})";
// Period 13 for force_index and its alias fi.
constexpr std::string_view kPeriod13Params =
    R"({"type":"object","properties":{"period":{"type":"integer","default":13}}})";
// Shared by mfi and money_flow_index. Besides period 14, it carries a string priceSource
// defaulting to "typical".
constexpr std::string_view kMoneyFlowIndexParams =
    R"({"type":"object","properties":{"period":{"type":"integer","default":14},"priceSource":{"type":"string","default":"typical"}}})";
// Shared by negative_volume_index and nvi. Its only setting is a numeric start value with default
// 1000.
constexpr std::string_view kNegativeVolumeIndexParams =
    R"({"type":"object","properties":{"start":{"type":"number","default":1000}}})";
// Shared by volume_surge and vs: period 20 and multiplier 2. By the row description, a bar with
// volume 250 against a 20-bar average of 100 is flagged, because 250 exceeds 100 × 2 = 200.
constexpr std::string_view kVolumeSurgeParams =
    R"({"type":"object","properties":{"period":{"type":"integer","default":20},"multiplier":{"type":"number","default":2}}})";
// Shared by vwap and volume_weighted_average_price, with four settings of different types: integer
// period 14, string priceSource "close", boolean anchored false and integer sessionLength 0.
constexpr std::string_view kVwapParams =
    R"({"type":"object","properties":{"period":{"type":"integer","default":14},"priceSource":{"type":"string","default":"close"},"anchored":{"type":"boolean","default":false},"sessionLength":{"type":"integer","default":0}}})";
// Shared by double_bottom and double_top: tolerance 0.03, minSeparation 10 and lookaround 2.
constexpr std::string_view kDoubleBottomParams =
    R"({"type":"object","properties":{"tolerance":{"type":"number","default":0.03},"minSeparation":{"type":"integer","default":10},"lookaround":{"type":"integer","default":2}}})";
// Shared by find_peaks and find_troughs. Its one setting carries a description: with lookaround 2,
// a peak or trough must exceed two bars on each side.
constexpr std::string_view kFindPeaksParams =
    R"({"type":"object","properties":{"lookaround":{"type":"integer","description":"Number of bars on each side that a peak or trough must exceed","default":2}}})";
// Shared by diamond_top and diamond_bottom: minPoints 2, tolerance 0.0005, breakoutThreshold 0 and
// lookback 150.
constexpr std::string_view kDiamondTopParams =
    R"({"type":"object","properties":{"minPoints":{"type":"integer","default":2},"tolerance":{"type":"number","default":0.0005},"breakoutThreshold":{"type":"number","default":0},"lookback":{"type":"integer","default":150}}})";
// Shared by triple_top and triple_bottom. Its defaults (tolerance 0.03, minSeparation 8,
// lookaround 2) equal those in TripleTopBottomConfig::spec() but are a separate literal, so
// changing one leaves the other as it was. Its minSeparation of 8 also differs from the 10 in
// kDoubleBottomParams.
constexpr std::string_view kTripleTopParams =
    R"({"type":"object","properties":{"tolerance":{"type":"number","default":0.03},"minSeparation":{"type":"integer","default":8},"lookaround":{"type":"integer","default":2}}})";
// Shared by rounding_bottom and rounding_top: curvatureTolerance 0.01 and lookback 120.
constexpr std::string_view kRoundingBottomParams =
    R"({"type":"object","properties":{"curvatureTolerance":{"type":"number","default":0.01},"lookback":{"type":"integer","default":120}}})";
// Shared by break_of_structure and bos. mode is a string defaulting to "horizontal", and
// trendlinePoints 3 is the N of the trendline mode named in the row description.
constexpr std::string_view kBreakOfStructureParams =
    R"({"type":"object","properties":{"lookaround":{"type":"integer","default":2},"mode":{"type":"string","default":"horizontal"},"trendlinePoints":{"type":"integer","default":3}}})";
// Shared by three rows, power_of_three, po3 and amd. Defaults are accumulationPeriod 20,
// accumulationThreshold 0.015, manipulationThreshold 0.005 and manipulationBars 5.
constexpr std::string_view kPowerOfThreeParams =
    R"({"type":"object","properties":{"accumulationPeriod":{"type":"integer","default":20},"accumulationThreshold":{"type":"number","default":0.015},"manipulationThreshold":{"type":"number","default":0.005},"manipulationBars":{"type":"integer","default":5}}})";
// Shared by four single-bar rows: hammer, inverted_hammer, hanging_man and shooting_star. Defaults
// are bodyRatio 0.3, shadowMultiplier 2 and trendBars 5.
constexpr std::string_view kHammerParams =
    R"({"type":"object","properties":{"bodyRatio":{"type":"number","default":0.3},"shadowMultiplier":{"type":"number","default":2},"trendBars":{"type":"integer","default":5}}})";
// Shared by long_legged_doji, dragonfly_doji and gravestone_doji. It keeps the shadowMultiplier 2
// and trendBars 5 of kHammerParams but lowers bodyRatio from 0.3 to 0.1.
constexpr std::string_view kLongLeggedDojiParams =
    R"({"type":"object","properties":{"bodyRatio":{"type":"number","default":0.1},"shadowMultiplier":{"type":"number","default":2},"trendBars":{"type":"integer","default":5}}})";
// Shared by bullish_harami and bearish_harami, with a single bodyRatio of 0.5.
constexpr std::string_view kBullishHaramiParams =
    R"({"type":"object","properties":{"bodyRatio":{"type":"number","default":0.5}}})";
// Shared by tweezer_bottom and tweezer_top, with a single shadowTolerance of 0.001.
constexpr std::string_view kTweezerBottomParams =
    R"({"type":"object","properties":{"shadowTolerance":{"type":"number","default":0.001}}})";
// A minBodyRatio of 0.5, shared by four rows: three_white_soldiers, three_black_crows,
// three_outside_up and three_outside_down.
constexpr std::string_view kThreeWhiteSoldiersParams =
    R"({"type":"object","properties":{"minBodyRatio":{"type":"number","default":0.5}}})";
// A minBodyRatio of 0.3 for three_inside_up and three_inside_down, lower than the 0.5 in
// kThreeWhiteSoldiersParams.
constexpr std::string_view kThreeInsideUpParams =
    R"({"type":"object","properties":{"minBodyRatio":{"type":"number","default":0.3}}})";
// Shared by percentile_linear_interpolation and percentile_nearest_rank, so both default to period
// 14 and percentage 50.
constexpr std::string_view kPercentileLinearInterpolationParams =
    R"({"type":"object","properties":{"period":{"type":"integer","default":14},"percentage":{"type":"number","default":50}}})";

// Registration order: the by-category answers list each category last row first.
constexpr IndicatorMetadata kIndicators[] = {
    // momentum
    {"awesome_oscillator", "Awesome Oscillator", "momentum",
     "Measures market momentum by comparing SMA of median price over two periods",
     R"({"type":"object","properties":{"fastPeriod":{"type":"integer","default":5},"slowPeriod":{"type":"integer","default":34}}})"},
    {"chaikin_oscillator", "Chaikin Oscillator", "momentum",
     "Difference between the fast and slow EMAs of the accumulation/distribution line", kChaikinOscillatorParams},
    {"cmo", "Chaikin Oscillator", "momentum", "Alias for Chaikin Oscillator", kChaikinOscillatorParams},
    {"ichimoku_cloud", "Ichimoku Cloud", "momentum",
     "Conversion line, base line, leading spans and lagging span of the Ichimoku Kinko Hyo system",
     kIchimokuCloudParams},
    {"ichimoku", "Ichimoku Cloud", "momentum", "Alias for Ichimoku Cloud", kIchimokuCloudParams},
    {"kst", "KST", "momentum",
     "Know Sure Thing: weighted sum of four smoothed rates of change with a signal line",
     R"({"type":"object","properties":{"roc1Period":{"type":"integer","default":10},"roc2Period":{"type":"integer","default":15},"roc3Period":{"type":"integer","default":20},"roc4Period":{"type":"integer","default":30},"sma1Period":{"type":"integer","default":10},"sma2Period":{"type":"integer","default":10},"sma3Period":{"type":"integer","default":10},"sma4Period":{"type":"integer","default":15},"signalPeriod":{"type":"integer","default":9}}})"},
    {"larsson", "Larsson", "momentum",
     "Larsson trend state from the ordering of smoothed moving averages of the median price"},
    {"macd", "MACD", "momentum",
     "Moving Average Convergence Divergence: fast EMA minus slow EMA with signal line and histogram",
     kFastSlowSignalParams},
    {"momentum_index", "Momentum Index", "momentum",
     "Difference between each value and the value period - 1 bars earlier", kPeriod14Params},
    {"percentage_price_oscillator", "PPO", "momentum",
     "Percentage Price Oscillator: (fast EMA - slow EMA) / slow EMA * 100 with signal line and histogram",
     kFastSlowSignalParams},
    {"percentage_volume_oscillator", "PVO", "momentum",
     "Percentage Volume Oscillator: (fast EMA - slow EMA) / slow EMA * 100 of volume with signal line and histogram",
     kFastSlowSignalParams},
    {"pvo", "PVO", "momentum", "Alias for PVO", kFastSlowSignalParams},
    {"price_rate_of_change", "Price Rate of Change", "momentum",
     "Percentage change of each value against the value period bars earlier",
     R"({"type":"object","properties":{"period":{"type":"integer","default":3}}})"},
    {"qstick", "Qstick", "momentum", "Simple moving average of close minus open", kPeriod14Params},
    {"rsi", "RSI", "momentum",
     "Relative Strength Index",
     R"({"type":"object","properties":{"period":{"type":"integer","description":"Lookback period for RSI calculation","default":14}}})"},
    {"stochastic_oscillator", "Stochastic Oscillator", "momentum",
     "%K position of the close within the high-low range and its %D moving average",
     R"({"type":"object","properties":{"kPeriod":{"type":"integer","default":14},"dPeriod":{"type":"integer","default":3}}})"},
    {"ultimate_oscillator", "Ultimate Oscillator", "momentum",
     "Weighted average of buying pressure over three periods", kUltimateOscillatorParams},
    {"uo", "Ultimate Oscillator", "momentum", "Alias for Ultimate Oscillator", kUltimateOscillatorParams},
    {"williams_r", "Williams %R", "momentum",
     "Position of the close between the highest high and lowest low of the period, from -100 to 0", kPeriod14Params},
    {"revin_momentum_oscillator", "Revin Momentum Oscillator", "momentum",
     "Revin Momentum Oscillator (RMO) open approximation: duration, priceMove, separation, level, combined",
     kRevinMomentumOscillatorParams},
    {"rmo", "RMO", "momentum", "Alias for Revin Momentum Oscillator", kRevinMomentumOscillatorParams},
    // trend
    {"absolute_price_oscillator", "APO", "trend",
     "Absolute Price Oscillator: fast EMA minus slow EMA",
     R"({"type":"object","properties":{"fastPeriod":{"type":"integer","default":14},"slowPeriod":{"type":"integer","default":30}}})"},
    {"adx", "ADX", "trend",
     "Average Directional Index with the plus and minus directional indicators", kPeriod14Params},
    {"alma", "ALMA", "trend",
     "Arnaud Legoux Moving Average",
     R"({"type":"object","properties":{"period":{"type":"integer","default":9},"offset":{"type":"number","default":0.85},"sigma":{"type":"number","default":6}}})"},
    {"aroon", "Aroon", "trend",
     "Aroon up and down: bars since the highest high and the lowest low of the period",
     R"({"type":"object","properties":{"period":{"type":"integer","default":25}}})"},
    {"balance_of_power", "Balance of Power", "trend", "Balance of Power: (close - open) / (high - low)"},
    {"cci", "CCI", "trend",
     "Commodity Channel Index: distance of the typical price from its mean in units of mean deviation",
     kPeriod20Params},
    {"chande_forecast_oscillator", "Chande Forecast Oscillator", "trend",
     "Percentage gap between each price and the least-squares line of the series"},
    {"moving_chande_forecast_oscillator", "Moving Chande Forecast Oscillator", "trend",
     "Percentage gap between the price and the least-squares forecast of a rolling window", kPeriod14Params},
    {"classify_market_trend", "Market Trend Classifier", "trend",
     "Classifies the trailing trend (bullish, bearish, sideways) and volatility (low, medium, high) of a bar series",
     R"({"type":"object","properties":{"trailingPeriodLength":{"type":"integer","description":"Trailing window length in bars; when not given, the larger of a quarter of the bars and 10","default":10}}})"},
    {"dema", "DEMA", "trend", "Double Exponential Moving Average: 2 * EMA - EMA of EMA", kPeriod12Params},
    {"ema", "EMA", "trend", "Exponential Moving Average", kPeriod12Params},
    {"fibonacci_pivot_points", "Fibonacci Pivot Points", "trend",
     "Pivot point with Fibonacci-ratio support and resistance levels"},
    {"camarilla_pivot_points", "Camarilla Pivot Points", "trend",
     "Pivot point with Camarilla support and resistance levels"},
    {"hma", "HMA", "trend",
     "Hull Moving Average", R"({"type":"object","properties":{"period":{"type":"integer","default":16}}})"},
    {"kama", "KAMA", "trend", "Kaufman Adaptive Moving Average", kKamaParams},
    {"kaufman_adaptive_moving_average", "KAMA", "trend", "Alias for KAMA", kKamaParams},
    {"kaufman_efficiency_ratio", "Kaufman Efficiency Ratio", "trend",
     "Net change divided by the sum of absolute changes over the period", kPeriod10Params},
    {"er", "Efficiency Ratio", "trend", "Alias for Kaufman Efficiency Ratio", kPeriod10Params},
    {"linreg", "Linear Regression", "trend",
     "Value of the rolling least-squares line at the newest bar, or offset bars before it",
     R"({"type":"object","properties":{"period":{"type":"integer","default":14},"offset":{"type":"integer","default":0}}})"},
    {"mass_index", "Mass Index", "trend",
     "Moving sum of the ratio of single to double EMAs of the high-low range",
     R"({"type":"object","properties":{"emaPeriod":{"type":"integer","default":9},"miPeriod":{"type":"integer","default":25}}})"},
    {"moving_max", "Moving Max", "trend", "Highest value over the period", kPeriod4Params},
    {"moving_min", "Moving Min", "trend", "Lowest value over the period", kPeriod4Params},
    {"moving_sum", "Moving Sum", "trend", "Sum of the values over the period", kPeriod4Params},
    {"parabolic_sar", "Parabolic SAR", "trend",
     "Parabolic Stop and Reverse trailing stop with trend direction",
     R"({"type":"object","properties":{"step":{"type":"number","default":0.02},"max":{"type":"number","default":0.2}}})"},
    {"pivot_points", "Pivot Points", "trend", "Classic pivot point with three support and three resistance levels"},
    {"random_index", "Random Index", "trend",
     "KDJ random index: K, D and J lines from the close within the high-low range",
     R"({"type":"object","properties":{"rPeriod":{"type":"integer","default":9},"kPeriod":{"type":"integer","default":3},"dPeriod":{"type":"integer","default":3}}})"},
    {"rma", "RMA", "trend", "Rolling Moving Average (Wilder's smoothing)", kPeriod4Params},
    {"rolling_moving_average", "RMA", "trend", "Alias for RMA", kPeriod4Params},
    {"since", "Since", "trend", "Number of bars since the value last changed"},
    {"sma", "SMA", "trend", "Simple Moving Average", kPeriod2Params},
    {"smoothed_moving_average", "SMMA", "trend", "Smoothed Moving Average", kPeriod14Params},
    {"super_trend", "SuperTrend", "trend",
     "ATR-based trailing trend line with trend direction",
     R"({"type":"object","properties":{"period":{"type":"integer","default":14},"multiplier":{"type":"number","default":3}}})"},
    {"tema", "TEMA", "trend", "Triple Exponential Moving Average", kPeriod2Params},
    {"tma", "TMA", "trend",
     "Triangular Moving Average: simple moving average of the simple moving average", kPeriod4Params},
    {"trix", "TRIX", "trend", "One-bar rate of change of a triple-smoothed EMA", kPeriod4Params},
    {"typical_price", "Typical Price", "trend", "Typical price: (high + low + close) / 3"},
    {"vortex", "Vortex", "trend",
     "Vortex indicator: positive and negative trend movement relative to the true range", kPeriod14Params},
    {"vwma", "VWMA", "trend", "Volume Weighted Moving Average", kPeriod20Params},
    {"wma", "WMA", "trend", "Weighted Moving Average", kPeriod14Params},
    // volatility
    {"ab", "Acceleration Bands", "volatility", "Alias for Acceleration Bands", kAccelerationBandsParams},
    {"acceleration_bands", "Acceleration Bands", "volatility",
     "Moving-average bands widened by the relative high-low range", kAccelerationBandsParams},
    {"annualized_volatility", "Annualized Volatility", "volatility",
     "Expanding standard deviation of log returns scaled by the square root of the periods per year",
     R"({"type":"object","properties":{"periods":{"type":"integer","default":252}}})"},
    {"atr", "Average True Range", "volatility", "Alias for Average True Range", kPeriod14Params},
    {"average_true_range", "Average True Range", "volatility",
     "Wilder-smoothed average of the true range", kPeriod14Params},
    {"bb", "Bollinger Bands", "volatility",
     "Moving average with upper and lower bands at a number of standard deviations", kBollingerBandsParams},
    {"bollinger_bands", "Bollinger Bands", "volatility",
     "Moving average with upper and lower bands at a number of standard deviations", kBollingerBandsParams},
    {"bbw", "Bollinger Bands Width", "volatility", "Alias for Bollinger Bands Width", kPeriod90Params},
    {"bollinger_bands_width", "Bollinger Bands Width", "volatility",
     "Width of the Bollinger Bands relative to the middle band, with its EMA", kPeriod90Params},
    {"ce", "Chandelier Exit", "volatility", "Alias for Chandelier Exit", kPeriod22Params},
    {"chandelier_exit", "Chandelier Exit", "volatility",
     "ATR-based long and short exits from the highest high and lowest low", kPeriod22Params},
    {"dc", "Donchian Channel", "volatility", "Alias for Donchian Channel", kPeriod4Params},
    {"donchian_channel", "Donchian Channel", "volatility",
     "Highest, lowest and middle value over the period", kPeriod4Params},
    {"dev", "Mean Absolute Deviation", "volatility", "Alias for Mean Absolute Deviation", kPeriod14Params},
    {"mean_absolute_deviation", "Mean Absolute Deviation", "volatility",
     "Mean absolute distance of the window values from their mean", kPeriod14Params},
    {"kc", "Keltner Channel", "volatility", "Alias for Keltner Channel", kPeriod20Params},
    {"keltner_channel", "Keltner Channel", "volatility",
     "Exponential moving average with bands at a multiple of the average true range", kPeriod20Params},
    {"max_drawdown", "Max Drawdown", "volatility",
     "Largest fall from a running peak within the rolling window", kPeriod14Params},
    {"mstd", "Moving Standard Deviation", "volatility", "Alias for Moving Standard Deviation", kPeriod4Params},
    {"moving_standard_deviation", "Moving Standard Deviation", "volatility",
     "Population standard deviation over the period", kPeriod4Params},
    {"po", "Projection Oscillator", "volatility", "Alias for Projection Oscillator", kProjectionOscillatorParams},
    {"projection_oscillator", "Projection Oscillator", "volatility",
     "Position of the close within regression projection bands, with its smoothed line", kProjectionOscillatorParams},
    {"rolling_variance", "Rolling Variance", "volatility", "Population variance over the period", kPeriod14Params},
    {"tr", "True Range", "volatility", "Alias for True Range"},
    {"true_range", "True Range", "volatility",
     "Greatest of high - low, |high - previous close| and |low - previous close|"},
    {"ttm_squeeze", "TTM Squeeze", "volatility",
     "Bollinger Bands inside the Keltner Channel squeeze with its momentum",
     R"({"type":"object","properties":{"bbPeriod":{"type":"integer","default":20},"bbStdDev":{"type":"number","default":2},"kcPeriod":{"type":"integer","default":20}}})"},
    {"ui", "Ulcer Index", "volatility", "Alias for Ulcer Index", kPeriod14Params},
    {"ulcer_index", "Ulcer Index", "volatility",
     "Root mean square of the percentage drawdowns from the rolling high", kPeriod14Params},
    {"variance", "Variance", "volatility", "Population variance over the period", kPeriod14Params},
    {"zs", "Z-Score", "volatility", "Alias for Z-Score", kPeriod20Params},
    {"z_score", "Z-Score", "volatility",
     "Distance of each value from its rolling mean in standard deviations", kPeriod20Params},
    {"revin_ribbons", "Revin Ribbons", "volatility",
     "EMA midline with three pairs of ATR bands",
     R"({"type":"object","properties":{"period":{"type":"integer","default":20},"atrPeriod":{"type":"integer","default":14},"s1Mult":{"type":"number","default":1.5},"s2Mult":{"type":"number","default":2.5},"s3Mult":{"type":"number","default":3.5}}})"},
    {"revin_width_percentile", "Revin Width Percentile", "volatility",
     "Percentile rank of the Revin ribbon width among the previous lookback bars", kRevinWidthPercentileParams},
    {"rwp", "RWP", "volatility", "Alias for Revin Width Percentile", kRevinWidthPercentileParams},
    // volume
    {"accumulation_distribution", "Accumulation/Distribution", "volume",
     "Cumulative money flow volume: close location value times volume"},
    {"ad", "Accumulation/Distribution", "volume", "Alias for Accumulation/Distribution"},
    {"anchored_vwap", "Anchored VWAP", "volume",
     "Cumulative volume-weighted typical price from the anchor bar",
     R"({"type":"object","properties":{"anchorIndex":{"type":"integer","default":0}}})"},
    {"chaikin_money_flow", "Chaikin Money Flow", "volume",
     "Sum of money flow volume over the sum of volume for the period", kPeriod20Params},
    {"cmf", "Chaikin Money Flow", "volume", "Alias for Chaikin Money Flow", kPeriod20Params},
    {"ease_of_movement", "Ease of Movement", "volume",
     "Midpoint move per unit of volume-scaled range, averaged over the period", kPeriod14Params},
    {"emv", "Ease of Movement", "volume", "Alias for Ease of Movement", kPeriod14Params},
    {"force_index", "Force Index", "volume",
     "Exponential moving average of price change times volume", kPeriod13Params},
    {"fi", "Force Index", "volume", "Alias for Force Index", kPeriod13Params},
    {"mfi", "Money Flow Index", "volume", "Alias for Money Flow Index", kMoneyFlowIndexParams},
    {"money_flow_index", "Money Flow Index", "volume",
     "Volume-weighted RSI of the typical price", kMoneyFlowIndexParams},
    {"negative_volume_index", "Negative Volume Index", "volume",
     "Cumulative price change on bars whose volume falls", kNegativeVolumeIndexParams},
    {"nvi", "Negative Volume Index", "volume", "Alias for Negative Volume Index", kNegativeVolumeIndexParams},
    {"obv", "OBV", "volume", "On Balance Volume: cumulative volume signed by the direction of the close"},
    {"on_balance_volume", "On Balance Volume", "volume",
     "On Balance Volume: cumulative volume signed by the direction of the close"},
    {"volume_price_trend", "Volume Price Trend", "volume", "Cumulative volume times the relative price change"},
    {"vpt", "Volume Price Trend", "volume", "Alias for Volume Price Trend"},
    {"volume_profile", "Volume Profile", "volume",
     "Volume distributed over equal price bins",
     R"({"type":"object","properties":{"bins":{"type":"integer","default":50}}})"},
    {"volume_surge", "Volume Surge", "volume",
     "Flags bars whose volume exceeds its moving average times the multiplier", kVolumeSurgeParams},
    {"vs", "Volume Surge", "volume", "Alias for Volume Surge", kVolumeSurgeParams},
    {"vwap", "VWAP", "volume", "Volume Weighted Average Price, rolling or by session", kVwapParams},
    {"volume_weighted_average_price", "VWAP", "volume",
     "Volume Weighted Average Price, rolling or by session", kVwapParams},
    // patterns
    {"bullish_engulfing", "Bullish Engulfing", "patterns",
     "Bullish bar whose body engulfs the body of the previous bearish bar"},
    {"bearish_engulfing", "Bearish Engulfing", "patterns",
     "Bearish bar whose body engulfs the body of the previous bullish bar"},
    {"cup_and_handle", "Cup and Handle", "patterns",
     "Rounded cup between two rims followed by a shallow handle and a breakout",
     R"({"type":"object","properties":{"cupDepth":{"type":"number","default":0.15},"handleRetracement":{"type":"number","default":0.3},"minDuration":{"type":"integer","default":20}}})"},
    {"double_bottom", "Double Bottom", "patterns",
     "Two similar troughs followed by a close above the neckline", kDoubleBottomParams},
    {"double_top", "Double Top", "patterns",
     "Two similar peaks followed by a close below the neckline", kDoubleBottomParams},
    {"elliott_wave", "Elliott Wave", "patterns",
     "Impulse and corrective wave counts from swing points with Fibonacci retracement checks",
     R"({"type":"object","properties":{"wave2Retracement":{"type":"number","default":0.618},"wave4Retracement":{"type":"number","default":0.382},"wave3MinExtension":{"type":"number","default":1.618},"minWaveSeparation":{"type":"integer","default":5},"lookaround":{"type":"integer","default":2},"retracementTolerance":{"type":"number","default":0.1}}})"},
    {"find_peaks", "Find Peaks", "patterns",
     "Indices of local maxima confirmed by lookaround bars on each side", kFindPeaksParams},
    {"find_troughs", "Find Troughs", "patterns",
     "Indices of local minima confirmed by lookaround bars on each side", kFindPeaksParams},
    {"linear_regression", "Linear Regression Fit", "patterns", "Least-squares slope and intercept of a set of points"},
    {"flags_pennants", "Flags and Pennants", "patterns",
     "Consolidation after a strong pole followed by a continuation breakout",
     R"({"type":"object","properties":{"poleLength":{"type":"integer","default":10},"consolidationBars":{"type":"integer","default":10},"breakoutThreshold":{"type":"number","default":0.02}}})"},
    {"head_and_shoulders", "Head and Shoulders", "patterns",
     "Head and shoulders top and inverse bottom confirmed by a neckline break",
     R"({"type":"object","properties":{"minDistance":{"type":"integer","default":5},"tolerance":{"type":"number","default":0.02},"deviation":{"type":"number","default":0}}})"},
    {"stars", "Morning and Evening Stars", "patterns",
     "Three-bar morning star and evening star reversals",
     R"({"type":"object","properties":{"bodyRatioThreshold":{"type":"number","default":0.3},"gapThreshold":{"type":"number","default":0.001}}})"},
    {"triangles", "Triangles", "patterns",
     "Ascending, descending and symmetrical triangle breakouts",
     R"({"type":"object","properties":{"minPoints":{"type":"integer","default":4},"tolerance":{"type":"number","default":0.01},"convergenceTolerance":{"type":"number","default":0.001}}})"},
    {"wedges", "Wedges", "patterns",
     "Rising and falling wedge breakouts",
     R"({"type":"object","properties":{"minPoints":{"type":"integer","default":4},"slopeTolerance":{"type":"number","default":0.0001},"lookback":{"type":"integer","default":120}}})"},
    {"zig_zag_filter", "Zig Zag Filter", "patterns",
     "Swing points between moves larger than the deviation",
     R"({"type":"object","properties":{"deviation":{"type":"number","description":"Minimum relative move between swing points","default":0.01}}})"},
    {"diamond_top", "Diamond Top", "patterns",
     "Broadening then narrowing formation broken downward", kDiamondTopParams},
    {"diamond_bottom", "Diamond Bottom", "patterns",
     "Broadening then narrowing formation broken upward", kDiamondTopParams},
    {"triple_top", "Triple Top", "patterns",
     "Three similar peaks followed by a close below the support", kTripleTopParams},
    {"triple_bottom", "Triple Bottom", "patterns",
     "Three similar troughs followed by a close above the resistance", kTripleTopParams},
    {"rectangle", "Rectangle", "patterns",
     "Breakout from a horizontal trading range after a prior trend",
     R"({"type":"object","properties":{"minPoints":{"type":"integer","default":3},"slopeTolerance":{"type":"number","default":0.0002},"minSpread":{"type":"number","default":0.01},"lookback":{"type":"integer","default":120},"trendBars":{"type":"integer","default":30},"minTrend":{"type":"number","default":0.03}}})"},
    {"channels", "Channels", "patterns",
     "Breakouts from rising and falling parallel price channels",
     R"({"type":"object","properties":{"minPoints":{"type":"integer","default":3},"minSlope":{"type":"number","default":0.0005},"parallelismTolerance":{"type":"number","default":0.5},"lookback":{"type":"integer","default":120}}})"},
    {"broadening", "Broadening Formation", "patterns",
     "Diverging swing highs and lows followed by a breakout",
     R"({"type":"object","properties":{"minPoints":{"type":"integer","default":3},"tolerance":{"type":"number","default":0.0005},"lookback":{"type":"integer","default":120}}})"},
    {"rounding_bottom", "Rounding Bottom", "patterns",
     "Upward-curving parabolic saucer of the closes", kRoundingBottomParams},
    {"rounding_top", "Rounding Top", "patterns",
     "Downward-curving parabolic dome of the closes", kRoundingBottomParams},
    {"bump_and_run", "Bump and Run", "patterns",
     "Lead-in trend, steep bump and break back through the lead-in trend line",
     R"({"type":"object","properties":{"leadInBars":{"type":"integer","default":20},"minSlope":{"type":"number","default":0.001},"bumpThreshold":{"type":"number","default":0.03},"lookback":{"type":"integer","default":80}}})"},
    {"island_reversal", "Island Reversal", "patterns",
     "Group of bars separated from the rest by gaps on both sides",
     R"({"type":"object","properties":{"minIslandBars":{"type":"integer","default":2},"maxIslandBars":{"type":"integer","default":15}}})"},
    {"break_of_structure", "Break of Structure", "patterns",
     "BOS/CHoCH: close crosses last swing high/low (horizontal) or extrapolated trendline through last N swings (trendline/either); returns 1/-1 BOS, 2/-2 CHoCH",
     kBreakOfStructureParams},
    {"bos", "BOS", "patterns", "Alias for Break of Structure", kBreakOfStructureParams},
    {"power_of_three", "Power of Three", "patterns",
     "Accumulation, manipulation and distribution phases: a tight range, a sweep beyond it and a reversal",
     kPowerOfThreeParams},
    {"po3", "PO3", "patterns", "Alias for Power of Three", kPowerOfThreeParams},
    {"amd", "AMD", "patterns", "Alias for Power of Three", kPowerOfThreeParams},
    {"hammer", "Hammer", "patterns", "Small body with a long lower shadow after a decline", kHammerParams},
    {"inverted_hammer", "Inverted Hammer", "patterns",
     "Small body with a long upper shadow after a decline", kHammerParams},
    {"hanging_man", "Hanging Man", "patterns", "Small body with a long lower shadow after an advance", kHammerParams},
    {"shooting_star", "Shooting Star", "patterns",
     "Small body with a long upper shadow after an advance", kHammerParams},
    {"spinning_top", "Spinning Top", "patterns",
     "Small body with shadows longer than the body on both sides",
     R"({"type":"object","properties":{"bodyRatio":{"type":"number","default":0.3},"trendBars":{"type":"integer","default":5}}})"},
    {"long_legged_doji", "Long-Legged Doji", "patterns",
     "Doji with long upper and lower shadows", kLongLeggedDojiParams},
    {"dragonfly_doji", "Dragonfly Doji", "patterns",
     "Doji with a long lower shadow and almost no upper shadow", kLongLeggedDojiParams},
    {"gravestone_doji", "Gravestone Doji", "patterns",
     "Doji with a long upper shadow and almost no lower shadow", kLongLeggedDojiParams},
    {"bullish_harami", "Bullish Harami", "patterns",
     "Small bullish body inside the body of the previous bearish bar", kBullishHaramiParams},
    {"bearish_harami", "Bearish Harami", "patterns",
     "Small bearish body inside the body of the previous bullish bar", kBullishHaramiParams},
    {"piercing_line", "Piercing Line", "patterns",
     "Bullish bar opening below the previous low and closing above the midpoint of the previous bearish body"},
    {"dark_cloud_cover", "Dark Cloud Cover", "patterns",
     "Bearish bar opening above the previous high and closing below the midpoint of the previous bullish body"},
    {"tweezer_bottom", "Tweezer Bottom", "patterns",
     "Two bars with matching lows after a decline", kTweezerBottomParams},
    {"tweezer_top", "Tweezer Top", "patterns", "Two bars with matching highs after an advance", kTweezerBottomParams},
    {"three_white_soldiers", "Three White Soldiers", "patterns",
     "Three rising bullish bars, each opening inside the previous body", kThreeWhiteSoldiersParams},
    {"three_black_crows", "Three Black Crows", "patterns",
     "Three falling bearish bars, each opening inside the previous body", kThreeWhiteSoldiersParams},
    {"three_inside_up", "Three Inside Up", "patterns",
     "Bullish harami confirmed by a third bar closing above the first open", kThreeInsideUpParams},
    {"three_inside_down", "Three Inside Down", "patterns",
     "Bearish harami confirmed by a third bar closing below the first close", kThreeInsideUpParams},
    {"three_outside_up", "Three Outside Up", "patterns",
     "Bullish engulfing confirmed by a higher third close", kThreeWhiteSoldiersParams},
    {"three_outside_down", "Three Outside Down", "patterns",
     "Bearish engulfing confirmed by a lower third close", kThreeWhiteSoldiersParams},
    {"abandoned_baby", "Abandoned Baby", "patterns",
     "Doji gapped away from the bars on both sides, marking a reversal",
     R"({"type":"object","properties":{"bodyRatio":{"type":"number","default":0.1},"minBodyRatio":{"type":"number","default":0.3}}})"},
    // market
    {"advance_decline_line", "Advance/Decline Line", "market",
     "Running count of the bars with more advancing than declining issues"},
    {"mcclellan_oscillator", "McClellan Oscillator", "market",
     "Difference between the 19-bar and 39-bar EMAs of advances minus declines"},
    // shared
    {"cointegration", "Cointegration", "shared",
     "Z-score of the spread of two series under a rolling hedge ratio",
     R"({"type":"object","properties":{"period":{"type":"integer","default":20},"betaPeriod":{"type":"integer","default":60}}})"},
    {"correlation", "Correlation", "shared", "Rolling Pearson correlation of two series", kPeriod14Params},
    {"pearson_correlation", "Pearson Correlation", "shared",
     "Rolling Pearson correlation of two series", kPeriod14Params},
    {"percent_rank", "Percent Rank", "shared",
     "Percentage of the preceding period values below the current value", kPeriod14Params},
    {"percentile_linear_interpolation", "Percentile (Linear Interpolation)", "shared",
     "Rolling percentile by linear interpolation between the nearest order statistics",
     kPercentileLinearInterpolationParams},
    {"percentile_nearest_rank", "Percentile (Nearest Rank)", "shared",
     "Rolling percentile by the nearest-rank method", kPercentileLinearInterpolationParams},
    {"value_when", "Value When", "shared",
     "Source value at the n-th most recent bar where the condition held",
     R"({"type":"object","properties":{"occurrence":{"type":"integer","default":1}}})"},
};

// Holds one list node per row of kIndicators. Its size comes from the table, so a new row needs no
// change here. Namespace-scope storage keeps the nodes for the whole run of the program, as long
// as the list they are submitted to.
std::array<IndicatorList::Node, std::size(kIndicators)> nodes;
// The comma operator calls submit_in_order for its effect and then yields true, so the table is
// registered while this variable is initialized; the bool carries nothing else.
// indicator_metadata_list() returns a constant-initialized list, so this initializer does not
// depend on which file's statics are initialized first.
const bool registered = (submit_in_order(indicator_metadata_list(), kIndicators, nodes), true);

// Formats one indicator as a JSON object of id, name, category and description. A row's fifth
// initializer, its parameter schema, is not written. So an alias pair such as cmo and
// chaikin_oscillator yields two objects that differ only in id and description.
json::Value item(const IndicatorMetadata& r) {
  json::Object o;
  o.emplace("id", r.id);
  o.emplace("name", r.name);
  o.emplace("category", r.category);
  // Alias rows have descriptions of the form "Alias for …", so this field is what tells an alias
  // object apart from its main row.
  o.emplace("description", r.description);
  return o;
}

}  // namespace

// Owns the shared indicator list. constinit requires constant initialization, so the list is valid
// before any dynamic initializer, including the registration above, calls this function.
IndicatorList& indicator_metadata_list() {
  static constinit IndicatorList list;
  return list;
}

// Turns the list into record pointers via list_records. Each query below starts from this vector,
// so they all see the rows in the same order.
std::vector<const IndicatorMetadata*> list_indicator_metadata(const IndicatorList& list) { return list_records(list); }

// Reports the whole list under the key "indicators", with each record formatted by item().
json::Value get_indicator_registry(const IndicatorList& list) {
  return registry_walk::keyed<IndicatorMetadata>("indicators", list_indicator_metadata(list), item);
}

// Returns the std::optional from registry_walk::with_id, so a caller has to handle an empty
// result. An alias such as atr is a row of its own, so looking it up returns its own description
// rather than that of average_true_range.
std::optional<json::Value> get_indicator_by_id(std::string_view id, const IndicatorList& list) {
  return registry_walk::with_id<IndicatorMetadata>(list_indicator_metadata(list), id, item);
}

// Passes the category straight to registry_walk::in_category. The table uses seven categories:
// momentum, trend, volatility, volume, patterns, market and shared. For example, "market" holds
// just advance_decline_line and mcclellan_oscillator.
json::Value get_indicators_by_category(std::string_view category, const IndicatorList& list) {
  return registry_walk::in_category<IndicatorMetadata>(list_indicator_metadata(list), category, item);
}

// Collects category names through registry_walk::categories. For kIndicators these are the seven
// categories listed for the by-category query above.
json::Value get_all_indicator_categories(const IndicatorList& list) {
  return registry_walk::categories<IndicatorMetadata>(list_indicator_metadata(list));
}

}  // namespace velmoric::strategies
